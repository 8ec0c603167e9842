/*
 * Computes an MD5 digest from bytes that may arrive in parts, and writes it as base-64 text.
 * md5_hash::add runs each full 64-byte block through transform and keeps the remainder in
 * pending_, so the way the input is split does not change the result. finish pads that remainder,
 * appends the total length and turns the four state words into 16 bytes. md5_digest does both
 * calls for bytes that are all at hand.
 */
#include "fileio/stream/md5_digest.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace talvo {

namespace {

// The four words of the digest being made; md5_hash starts them.
struct State {
  uint32_t a;
  uint32_t b;
  uint32_t c;
  uint32_t d;
};

// The count must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit word; the
// steps below pass 4 to 23.
inline uint32_t rotate(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

// The four rounds' functions. Each step's x is the word the step before
// has just made: the forms below put the fewest operations after it (G's
// two terms never share a set bit, so adding them equals or-ing them).
inline uint32_t f(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
// Each bit of z chooses the result bit: x where z is 1, y where it is 0.
inline uint32_t g(uint32_t x, uint32_t y, uint32_t z) { return (y & ~z) + (x & z); }
inline uint32_t h(uint32_t x, uint32_t y, uint32_t z) { return x ^ (y ^ z); }
inline uint32_t i(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// The word and the constant are added before the function's value, which
// waits on the step before.
#define TALVO_MD5_STEP(fn, a, b, c, d, k, s, t) \
  a += w[k] + (t);                              \
  a += fn(b, c, d);                             \
  a = rotate(a, s) + (b);

// One 64-byte block, read as sixteen little-endian words.
void transform(State& st, const uint8_t* block) {
  uint32_t w[16];
  // A little-endian machine already holds the words in the order MD5 wants, so a copy is enough;
  // others build each word from its bytes, the first being the lowest.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(w, block, sizeof w);
  } else {
    for (int k = 0; k < 16; ++k)
      w[k] = static_cast<uint32_t>(block[4 * k]) | static_cast<uint32_t>(block[4 * k + 1]) << 8 |
             static_cast<uint32_t>(block[4 * k + 2]) << 16 | static_cast<uint32_t>(block[4 * k + 3]) << 24;
  }
  // The steps work on copies because the block's starting words are added back at the end.
  uint32_t a = st.a, b = st.b, c = st.c, d = st.d;

  // The four names move round by one place each step, so the word just written is passed as b to
  // the next step. The first round takes the message words in order; the others start at 1, 5 and
  // 0 and advance by 5, 3 and 7, modulo 16, so each round uses every word once.
  TALVO_MD5_STEP(f, a, b, c, d, 0, 7, 0xd76aa478u)
  TALVO_MD5_STEP(f, d, a, b, c, 1, 12, 0xe8c7b756u)
  TALVO_MD5_STEP(f, c, d, a, b, 2, 17, 0x242070dbu)
  TALVO_MD5_STEP(f, b, c, d, a, 3, 22, 0xc1bdceeeu)
  TALVO_MD5_STEP(f, a, b, c, d, 4, 7, 0xf57c0fafu)
  TALVO_MD5_STEP(f, d, a, b, c, 5, 12, 0x4787c62au)
  TALVO_MD5_STEP(f, c, d, a, b, 6, 17, 0xa8304613u)
  TALVO_MD5_STEP(f, b, c, d, a, 7, 22, 0xfd469501u)
  TALVO_MD5_STEP(f, a, b, c, d, 8, 7, 0x698098d8u)
  TALVO_MD5_STEP(f, d, a, b, c, 9, 12, 0x8b44f7afu)
  TALVO_MD5_STEP(f, c, d, a, b, 10, 17, 0xffff5bb1u)
  TALVO_MD5_STEP(f, b, c, d, a, 11, 22, 0x895cd7beu)
  TALVO_MD5_STEP(f, a, b, c, d, 12, 7, 0x6b901122u)
  TALVO_MD5_STEP(f, d, a, b, c, 13, 12, 0xfd987193u)
  TALVO_MD5_STEP(f, c, d, a, b, 14, 17, 0xa679438eu)
  TALVO_MD5_STEP(f, b, c, d, a, 15, 22, 0x49b40821u)

  TALVO_MD5_STEP(g, a, b, c, d, 1, 5, 0xf61e2562u)
  TALVO_MD5_STEP(g, d, a, b, c, 6, 9, 0xc040b340u)
  TALVO_MD5_STEP(g, c, d, a, b, 11, 14, 0x265e5a51u)
  TALVO_MD5_STEP(g, b, c, d, a, 0, 20, 0xe9b6c7aau)
  TALVO_MD5_STEP(g, a, b, c, d, 5, 5, 0xd62f105du)
  TALVO_MD5_STEP(g, d, a, b, c, 10, 9, 0x02441453u)
  TALVO_MD5_STEP(g, c, d, a, b, 15, 14, 0xd8a1e681u)
  TALVO_MD5_STEP(g, b, c, d, a, 4, 20, 0xe7d3fbc8u)
  TALVO_MD5_STEP(g, a, b, c, d, 9, 5, 0x21e1cde6u)
  TALVO_MD5_STEP(g, d, a, b, c, 14, 9, 0xc33707d6u)
  TALVO_MD5_STEP(g, c, d, a, b, 3, 14, 0xf4d50d87u)
  TALVO_MD5_STEP(g, b, c, d, a, 8, 20, 0x455a14edu)
  TALVO_MD5_STEP(g, a, b, c, d, 13, 5, 0xa9e3e905u)
  TALVO_MD5_STEP(g, d, a, b, c, 2, 9, 0xfcefa3f8u)
  TALVO_MD5_STEP(g, c, d, a, b, 7, 14, 0x676f02d9u)
  TALVO_MD5_STEP(g, b, c, d, a, 12, 20, 0x8d2a4c8au)

  TALVO_MD5_STEP(h, a, b, c, d, 5, 4, 0xfffa3942u)
  TALVO_MD5_STEP(h, d, a, b, c, 8, 11, 0x8771f681u)
  TALVO_MD5_STEP(h, c, d, a, b, 11, 16, 0x6d9d6122u)
  TALVO_MD5_STEP(h, b, c, d, a, 14, 23, 0xfde5380cu)
  TALVO_MD5_STEP(h, a, b, c, d, 1, 4, 0xa4beea44u)
  TALVO_MD5_STEP(h, d, a, b, c, 4, 11, 0x4bdecfa9u)
  TALVO_MD5_STEP(h, c, d, a, b, 7, 16, 0xf6bb4b60u)
  TALVO_MD5_STEP(h, b, c, d, a, 10, 23, 0xbebfbc70u)
  TALVO_MD5_STEP(h, a, b, c, d, 13, 4, 0x289b7ec6u)
  TALVO_MD5_STEP(h, d, a, b, c, 0, 11, 0xeaa127fau)
  TALVO_MD5_STEP(h, c, d, a, b, 3, 16, 0xd4ef3085u)
  TALVO_MD5_STEP(h, b, c, d, a, 6, 23, 0x04881d05u)
  TALVO_MD5_STEP(h, a, b, c, d, 9, 4, 0xd9d4d039u)
  TALVO_MD5_STEP(h, d, a, b, c, 12, 11, 0xe6db99e5u)
  TALVO_MD5_STEP(h, c, d, a, b, 15, 16, 0x1fa27cf8u)
  TALVO_MD5_STEP(h, b, c, d, a, 2, 23, 0xc4ac5665u)

  TALVO_MD5_STEP(i, a, b, c, d, 0, 6, 0xf4292244u)
  TALVO_MD5_STEP(i, d, a, b, c, 7, 10, 0x432aff97u)
  TALVO_MD5_STEP(i, c, d, a, b, 14, 15, 0xab9423a7u)
  TALVO_MD5_STEP(i, b, c, d, a, 5, 21, 0xfc93a039u)
  TALVO_MD5_STEP(i, a, b, c, d, 12, 6, 0x655b59c3u)
  TALVO_MD5_STEP(i, d, a, b, c, 3, 10, 0x8f0ccc92u)
  TALVO_MD5_STEP(i, c, d, a, b, 10, 15, 0xffeff47du)
  TALVO_MD5_STEP(i, b, c, d, a, 1, 21, 0x85845dd1u)
  TALVO_MD5_STEP(i, a, b, c, d, 8, 6, 0x6fa87e4fu)
  TALVO_MD5_STEP(i, d, a, b, c, 15, 10, 0xfe2ce6e0u)
  TALVO_MD5_STEP(i, c, d, a, b, 6, 15, 0xa3014314u)
  TALVO_MD5_STEP(i, b, c, d, a, 13, 21, 0x4e0811a1u)
  TALVO_MD5_STEP(i, a, b, c, d, 4, 6, 0xf7537e82u)
  TALVO_MD5_STEP(i, d, a, b, c, 11, 10, 0xbd3af235u)
  TALVO_MD5_STEP(i, c, d, a, b, 2, 15, 0x2ad7d2bbu)
  TALVO_MD5_STEP(i, b, c, d, a, 9, 21, 0xeb86d391u)

  st.a += a;
  // The sums wrap modulo 2^32, as the algorithm requires, and become the starting words of the
  // next block.
  st.b += b;
  st.c += c;
  st.d += d;
}

#undef TALVO_MD5_STEP

}  // namespace

void md5_hash::add(const uint8_t* bytes, std::size_t count) {
  State st{words_[0], words_[1], words_[2], words_[3]};
  // Counts every byte given, including those still pending, because finish needs the length of the
  // whole message.
  total_ += count;
  if (pending_count_ > 0) {
    // Tops up the unfinished block first. With 60 bytes pending and 10 given, 4 complete the block
    // and the other 6 become the new pending bytes.
    const std::size_t take = std::min(count, pending_.size() - pending_count_);
    std::memcpy(pending_.data() + pending_count_, bytes, take);
    pending_count_ += take;
    bytes += take;
    count -= take;
    // Still short of a block: nothing has been transformed, so words_ needs no update.
    if (pending_count_ < pending_.size()) return;
    transform(st, pending_.data());
    pending_count_ = 0;
  }
  std::size_t at = 0;
  // Full blocks are read straight from the caller's bytes without passing through pending_.
  for (; at + 64 <= count; at += 64) transform(st, bytes + at);
  // Fewer than 64 bytes are left here, so pending_ is never full between calls.
  pending_count_ = count - at;
  if (pending_count_ > 0) std::memcpy(pending_.data(), bytes + at, pending_count_);
  words_ = {st.a, st.b, st.c, st.d};
}

std::array<uint8_t, 16> md5_hash::finish() {
  State st{words_[0], words_[1], words_[2], words_[3]};
  // The last bytes, the bit 1, zeros up to 8 bytes before a block's end
  // and the length in bits, least significant byte first.
  uint8_t tail[128] = {};
  const std::size_t rest = pending_count_;
  if (rest > 0) std::memcpy(tail, pending_.data(), rest);
  tail[rest] = 0x80;
  // The marker byte and the 8 length bytes must fit after the remainder: 55 bytes give 55 + 1 + 8
  // = 64 and one block, while 56 need a second. The remainder is at most 63, so two always
  // suffice.
  const std::size_t blocks = rest + 1 + 8 <= 64 ? 1 : 2;
  // The length is kept modulo 2^64 bits, which is what MD5 defines for longer messages.
  const uint64_t bits = total_ * 8u;
  // For a message of 3 bytes the length is 24 bits, so byte 56 of the block becomes 0x18 and the
  // seven after it stay zero.
  for (int k = 0; k < 8; ++k) tail[64 * blocks - 8 + k] = static_cast<uint8_t>(bits >> (8 * k));
  for (std::size_t k = 0; k < blocks; ++k) transform(st, tail + 64 * k);
  std::array<uint8_t, 16> digest{};
  const uint32_t words[4] = {st.a, st.b, st.c, st.d};
  // Each word gives its lowest byte first: digest byte 5 is word 1 shifted right by 8.
  for (int k = 0; k < 16; ++k) digest[static_cast<std::size_t>(k)] = static_cast<uint8_t>(words[k / 4] >> (8 * (k % 4)));
  return digest;
}

std::array<uint8_t, 16> md5_digest(const uint8_t* bytes, std::size_t count) {
  md5_hash hash;
  hash.add(bytes, count);
  return hash.finish();
}

std::string base64_of_digest(const std::array<uint8_t, 16>& digest) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Sixteen bytes make five groups of three and a last group with one byte.
  for (std::size_t at = 0; at < digest.size(); at += 3) {
    uint32_t group = static_cast<uint32_t>(digest[at]) << 16;
    // A group of `have` bytes gives have + 1 characters and is filled up with '='. A last byte of
    // 0xff gives indices 63 and 48, so the text ends in "/w==".
    const std::size_t have = digest.size() - at < 3 ? digest.size() - at : 3;
    if (have > 1) group |= static_cast<uint32_t>(digest[at + 1]) << 8;
    if (have > 2) group |= digest[at + 2];
    for (std::size_t k = 0; k < 4; ++k)
      text.push_back(k <= have ? kAlphabet[(group >> (18 - 6 * k)) & 63u] : '=');
  }
  return text;
}

}  // namespace talvo
