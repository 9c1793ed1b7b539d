/*
 * Encrypts save text into an IV followed by ciphertext, and turns such bytes back into text. The
 * IV is stored unencrypted at the front, so DecryptSave needs only the file and the same key.
 * EncryptSave reports failure by an empty vector, DecryptSave by Ok staying false with a message
 * in Error.
 */
#include "game/state/SaveCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "engine/core/Log.h"

namespace Brickvale {
namespace {
constexpr std::size_t IvSize = 16;
constexpr std::size_t BlockSize = 16;

// Lets the unique_ptr free the context on each return path, early failures included.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;
}  // namespace

std::vector<unsigned char> EncryptSave(std::string_view plaintext, const SaveKey& key) {
    // Padding adds 1 to 16 bytes, so one spare block is enough. A text of 32 bytes encrypts to 48
    // and fills the buffer of 64; one of 20 encrypts to 32, and the final resize drops 4 unused
    // bytes.
    std::vector<unsigned char> out(IvSize + plaintext.size() + BlockSize);
    if (RAND_bytes(out.data(), static_cast<int>(IvSize)) != 1) {
        Engine::Log::error("No random IV for the save file");
        return {};
    }
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int tail = 0;
    // The IV is read from the head of `out` and the ciphertext goes behind it. The tests run left
    // to right and stop at the first failure, so no call gets a null context and the final step
    // uses the `written` that the update has set.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), out.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data() + IvSize, &written,
                          reinterpret_cast<const unsigned char*>(plaintext.data()),
                          static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + IvSize + written, &tail) != 1) {
        Engine::Log::error("The save file could not be encrypted");
        return {};
    }
    out.resize(IvSize + static_cast<std::size_t>(written + tail));
    return out;
}

DecryptResult DecryptSave(std::span<const unsigned char> file, const SaveKey& key) {
    DecryptResult result;
    // Even an empty text encrypts to one whole block of padding, so the shortest save is 16 + 16 =
    // 32 bytes.
    if (file.size() < IvSize + BlockSize) {
        result.Error = "the file is too short to be a save (" + std::to_string(file.size()) + " bytes)";
        return result;
    }
    const auto cipherText = file.subspan(IvSize);
    if (cipherText.size() % BlockSize != 0) {
        result.Error = "the file is cut short: its encrypted part is not whole 16-byte blocks";
        return result;
    }
    // The spare block gives the cipher room for its output before the true length is known.
    std::string plain(cipherText.size() + BlockSize, '\0');
    auto* plainBytes = reinterpret_cast<unsigned char*>(plain.data());
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int tail = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), file.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), plainBytes, &written, cipherText.data(), static_cast<int>(cipherText.size())) !=
            1) {
        result.Error = "the file could not be decrypted";
        return result;
    }
    // The final step checks the padding of the last block. A wrong key usually shows only here,
    // because the calls before it accept whatever bytes they get.
    if (EVP_DecryptFinal_ex(ctx.get(), plainBytes + written, &tail) != 1) {
        result.Error = "the file does not decrypt (wrong key or damaged data)";
        return result;
    }
    // Drops the padding and the spare room: 32 bytes of ciphertext with 12 of padding leave 20
    // characters.
    plain.resize(static_cast<std::size_t>(written + tail));
    result.Ok = true;
    result.Plaintext = std::move(plain);
    return result;
}

}  // namespace Brickvale
