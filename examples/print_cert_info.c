/*
 * print_cert_info: prints what velt reads from a DER certificate file.
 *
 *   print_cert_info CERTIFICATE.der
 *
 * The summary record first (VELT_GetCertInfo), then the extensions through a
 * handle (VELT_GetCertExtInit, VELT_GetExtAttr, VELT_GetExtValue), the key
 * usage and basic constraints, and VELT_GetCertExtFinal. Texts from the
 * certificate's strings are printed as the library gives them (GBK for
 * BMPString and UTF8String values). Exits with 0 when every call succeeds
 * (an absent key usage or basic constraints extension is fine), 1 otherwise.
 */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "velt.h"

/* Returns the whole file in a malloc'd buffer that the caller frees, with its byte count in *size,
   or NULL when opening, seeking, allocating or reading fails. Each return after a successful fopen
   closes f first. An empty file counts as a success, with *size 0. */
static unsigned char* readFile(const char* path, long* size) {
  FILE* f = fopen(path, "rb");
  unsigned char* data;
  if (!f) return NULL;
  /* The order matters: ftell gives the file's size only while the position is at the end, and the
     second seek goes back so that fread starts at the first byte. ftell reports failure as a
     negative value, hence the test before *size is used as a length. */
  if (fseek(f, 0, SEEK_END) != 0 || (*size = ftell(f)) < 0 || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    return NULL;
  }
  /* At least one byte is requested because malloc(0) may return NULL, which would make an empty
     file look like a failure. */
  data = (unsigned char*)malloc(*size > 0 ? (size_t)*size : 1);
  /* A short read drops the buffer, so the caller never gets a partly filled one. */
  if (data && fread(data, 1, (size_t)*size, f) != (size_t)*size) {
    free(data);
    data = NULL;
  }
  fclose(f);
  return data;
}

/* Prints at most limit bytes, then the full count if some were left out: 20 bytes with a limit of
   16 give 16 pairs and "... (20 bytes)". A count of 0 prints just the newline. */
static void printHex(const unsigned char* bytes, int32_t count, int32_t limit) {
  int32_t i;
  for (i = 0; i < count && i < limit; ++i) printf("%s%02X", i ? " " : "", bytes[i]);
  if (count > limit) printf(" ... (%d bytes)", (int)count);
  printf("\n");
}

/* Walks a table of labels and field offsets instead of repeating a printf per field. This works
   because the texts are stored inside NameRecord itself; a field turned into a pointer would have
   its address bytes printed as text. */
static void printName(const char* title, const NameRecord* name) {
  static const struct {
    const char* label;
    size_t offset;
  } kSlots[] = {
      {"C", offsetof(NameRecord, countryName)},
      {"ST", offsetof(NameRecord, stateOrProvinceName)},
      {"L", offsetof(NameRecord, localityName)},
      {"O", offsetof(NameRecord, organizationName)},
      {"OU", offsetof(NameRecord, organizationalUnitName)},
      {"CN", offsetof(NameRecord, commonName)},
      {"GN", offsetof(NameRecord, givenName)},
      {"emailAddress", offsetof(NameRecord, emailAddress)},
      {"telephoneNumber", offsetof(NameRecord, telephoneNumber)},
      {"aliasedEntryName", offsetof(NameRecord, aliasedEntryName)},
  };
  size_t i;
  printf("%s:\n", title);
  for (i = 0; i < sizeof kSlots / sizeof kSlots[0]; ++i) {
    const char* text = (const char*)name + kSlots[i].offset;
    /* An empty text stands for an attribute with nothing to show, so its line is left out. */
    if (text[0]) printf("  %s=%s\n", kSlots[i].label, text);
  }
}

/* Returns 0 on success and 1 on failure, the convention main relies on when it chains the two
   print steps. */
static int printSummary(const unsigned char* data, int32_t length) {
  CertInfoRecord* info = (CertInfoRecord*)malloc(sizeof *info);
  int32_t rc;
  if (!info) return 1;
  rc = VELT_GetCertInfo(data, length, info);
  /* VELT_E_BUFFER_TOO_SMALL is not treated as fatal: the record is still printed, after a note
     that something did not fit. */
  if (rc != VELT_OK && rc != VELT_E_BUFFER_TOO_SMALL) {
    fprintf(stderr, "VELT_GetCertInfo: %d\n", (int)rc);
    free(info);
    return 1;
  }
  if (rc == VELT_E_BUFFER_TOO_SMALL) printf("(a serial number or key too long for the record)\n");
  /* X.509 encodes versions from zero, so a stored 2 is printed as version 3. */
  printf("version: %d\n", (int)info->version + 1);
  printf("serialNumber: %s\n", info->serialNumber);
  printf("signatureAlgorithm: %s (kind %d)\n",
         info->signatureAlgorithm[0] ? info->signatureAlgorithm : "unregistered",
         (int)info->signatureAlgorithmKind);
  printName("issuer", &info->issuer);
  printf("notBefore: %s\nnotAfter: %s\n", info->notBefore, info->notAfter);
  printName("subject", &info->subject);
  printf("publicKeyAlgorithm: %s (kind %d)\n",
         info->publicKeyAlgorithm[0] ? info->publicKeyAlgorithm : "unregistered",
         (int)info->publicKeyAlgorithmKind);
  printf("publicKey: ");
  printHex(info->publicKey, info->publicKeyLength, 16);
  free(info);
  return 0;
}

/* Once the handle is open, errors set failed and carry on to the end instead of returning, so that
   VELT_GetCertExtFinal is reached on every path. An extension that cannot be read ends the loop,
   but key usage and basic constraints are still tried. */
static int printExtensions(const unsigned char* data, int32_t length) {
  CertExtHandle* handle = NULL;
  int32_t count = 0;
  int32_t i;
  int32_t rc;
  int32_t usage = 0;
  BasicConstraintsRecord constraints;
  int failed = 0;

  rc = VELT_GetCertExtInit(data, length, &count, &handle);
  if (rc != VELT_OK) {
    fprintf(stderr, "VELT_GetCertExtInit: %d\n", (int)rc);
    return 1;
  }
  printf("extensions: %d\n", (int)count);
  for (i = 0; i < count; ++i) {
    char name[64];
    unsigned char critical = 0;
    int32_t valueLength = 0;
    unsigned char* value;
    rc = VELT_GetExtAttr(handle, i, sizeof name, name, &critical, &valueLength);
    if (rc != VELT_OK) {
      fprintf(stderr, "VELT_GetExtAttr(%d): %d\n", (int)i, (int)rc);
      failed = 1;
      break;
    }
    /* The length just reported by VELT_GetExtAttr sizes the buffer, so both calls must use the
       same index. */
    value = (unsigned char*)malloc((size_t)valueLength);
    if (!value || VELT_GetExtValue(handle, i, (uint32_t)valueLength, value) != VELT_OK) {
      fprintf(stderr, "VELT_GetExtValue(%d) failed\n", (int)i);
      free(value);
      failed = 1;
      break;
    }
    printf("  extension %d: %s%s, ", (int)i, name, critical ? " critical" : "");
    printHex(value, valueLength, 24);
    free(value);
  }

  rc = VELT_GetExtKeyUsage(handle, &usage);
  if (rc == VELT_OK) {
    unsigned char raw[8];
    /* Goes in as the room in raw and is read afterwards as the number of bytes to print. */
    int32_t rawLength = sizeof raw;
    printf("key usage: 0x%03X, bits ", (unsigned)usage);
    if (VELT_GetRawKeyUsage(handle, raw, &rawLength) == VELT_OK)
      printHex(raw, rawLength, 8);
    else
      printf("(too long)\n");
  } else if (rc == VELT_E_EXTENSION_ABSENT) {
    printf("key usage: none\n");
  } else {
    failed = 1;
  }

  rc = VELT_GetExtBasicConstrainits(handle, &constraints);
  if (rc == VELT_OK)
    printf("basic constraints: cA %d, path length %d\n", constraints.cA,
           (int)constraints.pathLength);
  else if (rc == VELT_E_EXTENSION_ABSENT)
    printf("basic constraints: none\n");
  else
    failed = 1;

  VELT_GetCertExtFinal(handle);
  return failed;
}

int main(int argc, char** argv) {
  long size = 0;
  unsigned char* data;
  int failed;
  if (argc != 2) {
    fprintf(stderr, "usage: %s CERTIFICATE.der\n", argv[0]);
    return 2;
  }
  data = readFile(argv[1], &size);
  if (!data) {
    fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  /* The || stops at the first failure, so the extensions are not tried when the summary fails. */
  failed = printSummary(data, (int32_t)size) || printExtensions(data, (int32_t)size);
  free(data);
  if (!failed) printf("done\n");
  return failed ? 1 : 0;
}
