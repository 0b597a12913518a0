#pragma once

#include <Poco/Net/PrivateKeyPassphraseHandler.h>

namespace Poco
{
namespace Quorvel
{
/** Answers every private-key passphrase request with the empty text, so that
    no TLS operation ever waits for a console prompt. */
class MyEmptyPassphraseHandler : public Poco::Net::PrivateKeyPassphraseHandler
{
public:
    explicit MyEmptyPassphraseHandler (bool onServerSide);
    ~MyEmptyPassphraseHandler() override;

    void onPrivateKeyRequested (const void* sender, std::string& passphrase) override;
};

} // namespace Quorvel
} // namespace Poco
