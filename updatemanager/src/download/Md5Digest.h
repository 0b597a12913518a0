#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct evp_md_ctx_st;

namespace Quorvel
{
namespace UpdateManager
{
/** An incremental MD5 (RFC 1321) over OpenSSL's implementation. */
class Md5Digest
{
public:
    Md5Digest();
    ~Md5Digest();

    /** Adds bytes; false once the digest has failed. */
    bool Update (const char* bytes, std::size_t count);

    /** The digest as 32 lower-case hexadecimal digits; empty when it failed.
        Ends the digest. */
    std::string HexDigest();

private:
    struct Free
    {
        void operator() (evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> mContext;
    bool mOk = false;

    Md5Digest (const Md5Digest&) = delete;
    Md5Digest& operator= (const Md5Digest&) = delete;
};

} // namespace UpdateManager
} // namespace Quorvel
