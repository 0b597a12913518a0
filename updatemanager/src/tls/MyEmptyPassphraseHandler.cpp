/*
 * Clears the caller's string on each request, so text already in it is not taken for a passphrase.
 */
#include "tls/MyEmptyPassphraseHandler.h"

namespace Poco
{
namespace Quorvel
{
MyEmptyPassphraseHandler::MyEmptyPassphraseHandler (bool onServerSide)
    : Poco::Net::PrivateKeyPassphraseHandler (onServerSide)
{
}

MyEmptyPassphraseHandler::~MyEmptyPassphraseHandler() = default;

void MyEmptyPassphraseHandler::onPrivateKeyRequested (const void*, std::string& passphrase)
{
    passphrase.clear();
}

} // namespace Quorvel
} // namespace Poco
