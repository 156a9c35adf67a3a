// The arena: where values, list arrays and long contents come from with and
// without a current arena, scopes per thread, and a certificate tree built
// in an arena that reads, renders and re-encodes exactly as one on the heap.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "runtime/arena.h"
#include "support/hex.h"
#include "types/x509/certificate.h"

namespace velt {
namespace {


TEST(ArenaTest, AllocationsAreAlignedAndLargeOnesGetTheirOwnBlock) {
  Arena arena;
  EXPECT_EQ(arena.reservedBytes(), 0u) << "an unused arena takes nothing";
  for (size_t n : {1u, 3u, 16u, 17u, 100u}) {
    SCOPED_TRACE(n);
    void* p = arena.allocate(n);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(void*), 0u);
  }
  const size_t first = arena.reservedBytes();
  EXPECT_GT(first, 0u);
  // Far larger than any block: served whole, and writable end to end.
  const size_t big = 1u << 20;
  auto* p = static_cast<unsigned char*>(arena.allocate(big));
  p[0] = 1;
  p[big - 1] = 2;
  EXPECT_GE(arena.reservedBytes(), first + big);
}

TEST(ArenaTest, ScopesNestAndRestoreTheFormerArena) {
  EXPECT_EQ(currentArena(), nullptr);
  Arena outer;
  Arena inner;
  {
    ArenaScope a(&outer);
    EXPECT_EQ(currentArena(), &outer);
    {
      ArenaScope b(&inner);
      EXPECT_EQ(currentArena(), &inner);
    }
    EXPECT_EQ(currentArena(), &outer);
  }
  EXPECT_EQ(currentArena(), nullptr);
}

TEST(ArenaTest, ValuesListArraysAndLongContentsDrawFromTheCurrentArena) {
  Arena arena;
  {
    ArenaScope scope(&arena);
    auto value = std::make_unique<Asn1Integer>();
    EXPECT_TRUE(arena.owns(value.get()));
    const size_t afterValue = arena.reservedBytes();
    // Long contents and a grown element array, then freed: arena blocks are
    // left to the arena (the sanitizer build would report a heap free of
    // arena memory).
    Asn1OctetString octets;
    std::vector<uint8_t> encoding = {0x04, 0x20};
    encoding.resize(34, 0xAB);
    ASSERT_EQ(octets.decode(encoding.data(), static_cast<int32_t>(encoding.size())), 0);
    EXPECT_TRUE(arena.owns(octets.contents()));
    ListOf<Asn1Integer> list;
    std::vector<uint8_t> many = {0x30, 3 * 12};
    for (int i = 0; i < 12; ++i) many.insert(many.end(), {0x02, 0x01, static_cast<uint8_t>(i)});
    ASSERT_EQ(list.decode(many.data(), static_cast<int32_t>(many.size())), 0);
    EXPECT_EQ(list.count(), 12u);
    EXPECT_TRUE(arena.owns(list.element(11)));
    EXPECT_TRUE(arena.owns(&list.componentList().components[0]));
    if (!kArenaBlockPerAllocation) {
      EXPECT_EQ(arena.reservedBytes(), afterValue) << "all of it fits the first block";
    }
  }
  // Without a scope the same values live on the heap.
  auto value = std::make_unique<Asn1Integer>();
  EXPECT_FALSE(arena.owns(value.get()));
  Asn1OctetString octets;
  octets.setContents(std::vector<uint8_t>(40, 1).data(), 40);
  EXPECT_FALSE(arena.owns(octets.contents()));
}

TEST(ArenaTest, EachThreadHasItsOwnCurrentArena) {
  Arena mine;
  ArenaScope scope(&mine);
  Arena* seen = &mine;
  std::thread other([&seen]() {
    seen = currentArena();
    // A value made here lives on the heap and is freed normally.
    auto value = std::make_unique<Asn1Integer>();
    value->setInt(5);
  });
  other.join();
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(currentArena(), &mine);
}

// The whole tree of the sample certificate, once on the heap and once in an
// arena: the same rendering, the same encoding, the same summary values.
TEST(ArenaTest, CertificateTreeInAnArenaMatchesTheHeapTree) {
  std::ifstream in(std::string(VELT_TEST_DATA_DIR) + "/sample_v3.der", std::ios::binary);
  const std::vector<uint8_t> der((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  ASSERT_FALSE(der.empty());
  auto describe = [&der](Certificate& cert) {
    EXPECT_EQ(cert.decode(der.data(), static_cast<int32_t>(der.size())), 0);
    ByteString text;
    cert.render(text, 0);
    std::vector<uint8_t> encoding(static_cast<size_t>(cert.computeLength()));
    cert.encode(encoding.data());
    return text.str() + "|" + test::toHex(encoding);
  };
  auto onHeap = std::make_unique<Certificate>();
  const std::string heapView = describe(*onHeap);
  Arena arena;
  std::string arenaView;
  {
    ArenaScope scope(&arena);
    auto inArena = std::make_unique<Certificate>();
    arenaView = describe(*inArena);
    EXPECT_GT(arena.reservedBytes(), sizeof(Certificate));
  }
  EXPECT_EQ(arenaView, heapView);
  EXPECT_NE(heapView.find("|30 82"), std::string::npos);
}

}  // namespace
}  // namespace velt
