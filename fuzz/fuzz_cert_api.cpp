// The whole caller's path through the eight exported functions, with records
// and buffers sized exactly so that any write past them is caught.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "velt.h"

// Results are used only to choose the next call and to size buffers; no returned value is checked
// for correctness. Faults have to show up as crashes or sanitizer reports, and every path returns
// 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The 1 MiB cap also keeps the cast to int32_t below from changing the value.
  if (size > (1u << 20)) return 0;
  const int32_t length = static_cast<int32_t>(size);
  // A copy of exactly size bytes, so that reads past the input are caught.
  std::unique_ptr<unsigned char[]> input(new unsigned char[size ? size : 1]);
  if (size) std::memcpy(input.get(), data, size);

  auto* record = static_cast<CertInfoRecord*>(std::malloc(sizeof(CertInfoRecord)));
  (void)VELT_GetCertInfo(input.get(), length, record);
  std::free(record);

  int32_t count = -1;
  CertExtHandle* handle = nullptr;
  // A refused input ends here, before any call that needs an open handle.
  if (VELT_GetCertExtInit(input.get(), length, &count, &handle) != 0) return 0;
  // Runs one index past each end on purpose: a count of 3 tries -1, 0, 1, 2, 3, and a count of 0
  // still tries -1 and 0.
  for (int32_t i = -1; i <= count; ++i) {
    // Size 0 goes with a null name; the other sizes get a heap array of exactly that many bytes.
    for (uint32_t nameSize : {0u, 1u, 8u, 9u, 128u}) {
      std::unique_ptr<char[]> name(new char[nameSize ? nameSize : 1]);
      unsigned char critical = 0;
      int32_t valueLength = 0;
      (void)VELT_GetExtAttr(handle, i, nameSize, nameSize ? name.get() : nullptr, &critical,
                            &valueLength);
    }
    int32_t valueLength = 0;
    // Asks for the length alone, with no name or critical output, to size the value buffer.
    if (VELT_GetExtAttr(handle, i, 0, nullptr, nullptr, &valueLength) == 0 && valueLength > 0) {
      // A 5-byte value is fetched with room for 5, then with 4 declared; a 1-byte value makes the
      // second size 0.
      const uint32_t exact = static_cast<uint32_t>(valueLength);
      std::unique_ptr<unsigned char[]> value(new unsigned char[exact]);
      (void)VELT_GetExtValue(handle, i, exact, value.get());
      (void)VELT_GetExtValue(handle, i, exact - 1, value.get());
    } else {
      unsigned char one = 0;
      (void)VELT_GetExtValue(handle, i, 1, &one);
    }
  }
  int32_t usage = 0;
  (void)VELT_GetExtKeyUsage(handle, &usage);
  int32_t rawLength = 0;
  // The null buffer makes this a length query, whose answer sizes the exact buffer below.
  if (VELT_GetRawKeyUsage(handle, nullptr, &rawLength) == 0 && rawLength > 0) {
    std::unique_ptr<unsigned char[]> raw(new unsigned char[static_cast<size_t>(rawLength)]);
    // A separate variable, since the call takes its address and rawLength is needed unchanged for
    // the one-short try.
    int32_t room = rawLength;
    (void)VELT_GetRawKeyUsage(handle, raw.get(), &room);
    room = rawLength - 1;
    (void)VELT_GetRawKeyUsage(handle, raw.get(), &room);
  }
  auto* constraints =
      static_cast<BasicConstraintsRecord*>(std::malloc(sizeof(BasicConstraintsRecord)));
  (void)VELT_GetExtBasicConstrainits(handle, constraints);
  std::free(constraints);
  VELT_GetCertExtFinal(handle);
  return 0;
}
