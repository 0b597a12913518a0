/*
 * Wraps an OpenSSL digest context so that failures need checking only once, at the end. mOk
 * carries the state from construction through Update to HexDigest: after a failure, later calls do
 * nothing and the digest text is empty.
 */
#include "download/Md5Digest.h"

#include <openssl/evp.h>

namespace Quorvel
{
namespace UpdateManager
{
void Md5Digest::Free::operator() (evp_md_ctx_st* context) const
{
    EVP_MD_CTX_free (context);
}

Md5Digest::Md5Digest()
    : mContext (EVP_MD_CTX_new())
{
    mOk = mContext != nullptr && EVP_DigestInit_ex (mContext.get(), EVP_md5(), nullptr) == 1;
}

Md5Digest::~Md5Digest() = default;

bool Md5Digest::Update (const char* bytes, std::size_t count)
{
    mOk = mOk && EVP_DigestUpdate (mContext.get(), bytes, count) == 1;
    return mOk;
}

std::string Md5Digest::HexDigest()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (! mOk || EVP_DigestFinal_ex (mContext.get(), digest, &length) != 1)
        return {};
    // A finalized context accepts no more bytes, so later calls to Update or HexDigest fail.
    mOk = false;

    static const char* const kHex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i)
    {
        // High half first: the byte 0xa7 becomes "a7".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

} // namespace UpdateManager
} // namespace Quorvel
