#include "download/Check.h"

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

namespace Quorvel
{
namespace UpdateManager
{
std::uint64_t Check::ComputeSize (const std::string& path)
{
    std::error_code error;
    if (! std::filesystem::exists (path, error) || error)
        return 0;
    const auto size = std::filesystem::file_size (path, error);
    return error ? 0 : static_cast<std::uint64_t> (size);
}

std::string Check::ComputeChecksum (const std::string& path)
{
    std::error_code error;
    if (! std::filesystem::exists (path, error) || error)
        return {};

    // OpenSSL's digest: the second pass over a large installer is bound by
    // the MD5 itself, and this implementation is the fastest at hand.
    std::unique_ptr<EVP_MD_CTX, decltype (&EVP_MD_CTX_free)> md5 (EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (md5 == nullptr || EVP_DigestInit_ex (md5.get(), EVP_md5(), nullptr) != 1)
        return {};

    std::ifstream file (path, std::ios::binary);
    std::array<char, 8192> block{};
    while (file)
    {
        file.read (block.data(), static_cast<std::streamsize> (block.size()));
        const auto count = file.gcount();
        if (count <= 0 || EVP_DigestUpdate (md5.get(), block.data(), static_cast<std::size_t> (count)) != 1)
            break;
    }

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex (md5.get(), digest, &length) != 1)
        return {};
    static const char* const kHex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i)
    {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

} // namespace UpdateManager
} // namespace Quorvel
