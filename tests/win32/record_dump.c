/*
 * record_dump: the raw CertInfoRecord bytes of DER certificates, for checking
 * that libvelt.so and velt.dll fill the record byte for byte alike.
 *
 *   record_dump -o OUT CERT...         writes one 10128-byte record per
 *                                      certificate to OUT ("-": stdout)
 *   record_dump -c REFERENCE CERT...   compares each record with the one at
 *                                      the same place in REFERENCE (written
 *                                      by -o, usually on the other platform)
 *                                      and names every field that differs
 *
 * A CERT that is a directory stands for its *.der files in byte order of
 * their names, so both platforms see the same sequence. The record is
 * zero-filled before each call; every certificate must be summarised
 * (result 0), since a failure on one platform only would otherwise show up
 * as two identical zero records. Exit status: 0 when everything was written
 * or matched, 1 otherwise, 2 for a usage error.
 */
#if !defined(_WIN32) && !defined(_POSIX_C_SOURCE)
#define _POSIX_C_SOURCE 200809L /* opendir, stat */
#endif
#include <dirent.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "velt.h"

#define RECORD_SIZE ((long)sizeof(CertInfoRecord))

/* The certificates to read, in order. */
typedef struct PathList {
  char** paths;
  size_t count;
  size_t capacity;
} PathList;

static int addPath(PathList* list, const char* path) {
  char* copy;
  if (list->count == list->capacity) {
    size_t capacity = list->capacity ? 2 * list->capacity : 64;
    char** grown = (char**)realloc(list->paths, capacity * sizeof *grown);
    if (!grown) return 0;
    list->paths = grown;
    list->capacity = capacity;
  }
  copy = (char*)malloc(strlen(path) + 1);
  if (!copy) return 0;
  strcpy(copy, path);
  list->paths[list->count++] = copy;
  return 1;
}

static int compareNames(const void* a, const void* b) {
  return strcmp(*(char* const*)a, *(char* const*)b);
}

static int endsWithDer(const char* name) {
  size_t n = strlen(name);
  return n > 4 && strcmp(name + n - 4, ".der") == 0;
}

/* Adds path, or the *.der files of the directory path in name order. */
static int addArgument(PathList* list, const char* path) {
  struct stat info;
  DIR* dir;
  struct dirent* entry;
  size_t first = list->count;
  if (stat(path, &info) != 0) {
    fprintf(stderr, "record_dump: %s: not found\n", path);
    return 0;
  }
  if (!S_ISDIR(info.st_mode)) return addPath(list, path);
  dir = opendir(path);
  if (!dir) {
    fprintf(stderr, "record_dump: %s: cannot read the directory\n", path);
    return 0;
  }
  while ((entry = readdir(dir)) != NULL) {
    char* joined;
    int ok;
    if (!endsWithDer(entry->d_name)) continue;
    joined = (char*)malloc(strlen(path) + strlen(entry->d_name) + 2);
    if (!joined) break;
    sprintf(joined, "%s/%s", path, entry->d_name);
    ok = addPath(list, joined);
    free(joined);
    if (!ok) break;
  }
  closedir(dir);
  if (entry != NULL) return 0;
  qsort(list->paths + first, list->count - first, sizeof *list->paths, compareNames);
  if (list->count == first) {
    fprintf(stderr, "record_dump: %s: no .der files\n", path);
    return 0;
  }
  return 1;
}

static unsigned char* readFile(const char* path, long* size) {
  FILE* f = fopen(path, "rb");
  unsigned char* data;
  if (!f) return NULL;
  if (fseek(f, 0, SEEK_END) != 0 || (*size = ftell(f)) < 0 || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    return NULL;
  }
  data = (unsigned char*)malloc(*size > 0 ? (size_t)*size : 1);
  if (data && fread(data, 1, (size_t)*size, f) != (size_t)*size) {
    free(data);
    data = NULL;
  }
  fclose(f);
  return data;
}

/* The record of one certificate file; 0 when it could not be made. */
static int summarise(const char* path, CertInfoRecord* record) {
  long size = 0;
  unsigned char* data = readFile(path, &size);
  int32_t result;
  memset(record, 0, sizeof *record);
  if (!data) {
    fprintf(stderr, "record_dump: %s: cannot read\n", path);
    return 0;
  }
  result = VELT_GetCertInfo(data, (int32_t)size, record);
  free(data);
  if (result != VELT_OK) {
    fprintf(stderr, "record_dump: %s: VELT_GetCertInfo returned %d\n", path, (int)result);
    return 0;
  }
  return 1;
}

/* Field names by offset, for telling where two records part. */
typedef struct Field {
  const char* name;
  size_t offset;
  size_t size;
} Field;

#define NAME_SLOTS(prefix, base)                                           \
  {prefix ".countryName", base + offsetof(NameRecord, countryName), 256},  \
  {prefix ".organizationName", base + offsetof(NameRecord, organizationName), 256}, \
  {prefix ".organizationalUnitName", base + offsetof(NameRecord, organizationalUnitName), 256}, \
  {prefix ".stateOrProvinceName", base + offsetof(NameRecord, stateOrProvinceName), 256}, \
  {prefix ".commonName", base + offsetof(NameRecord, commonName), 256},    \
  {prefix ".localityName", base + offsetof(NameRecord, localityName), 256}, \
  {prefix ".givenName", base + offsetof(NameRecord, givenName), 256},      \
  {prefix ".emailAddress", base + offsetof(NameRecord, emailAddress), 256}, \
  {prefix ".telephoneNumber", base + offsetof(NameRecord, telephoneNumber), 256}, \
  {prefix ".aliasedEntryName", base + offsetof(NameRecord, aliasedEntryName), 256}

static const Field kFields[] = {
    {"version", offsetof(CertInfoRecord, version), 4},
    {"serialNumber", offsetof(CertInfoRecord, serialNumber), 64},
    {"signatureAlgorithmKind", offsetof(CertInfoRecord, signatureAlgorithmKind), 4},
    {"signatureAlgorithm", offsetof(CertInfoRecord, signatureAlgorithm), 128},
    NAME_SLOTS("issuer", offsetof(CertInfoRecord, issuer)),
    {"notBefore", offsetof(CertInfoRecord, notBefore), 32},
    {"notAfter", offsetof(CertInfoRecord, notAfter), 32},
    NAME_SLOTS("subject", offsetof(CertInfoRecord, subject)),
    {"publicKeyLength", offsetof(CertInfoRecord, publicKeyLength), 4},
    {"publicKey", offsetof(CertInfoRecord, publicKey), 1024},
    {"publicKeyAlgorithmKind", offsetof(CertInfoRecord, publicKeyAlgorithmKind), 4},
    {"publicKeyAlgorithm", offsetof(CertInfoRecord, publicKeyAlgorithm), 128},
};

static const char* fieldAt(size_t offset) {
  size_t i;
  for (i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
    if (offset >= kFields[i].offset && offset < kFields[i].offset + kFields[i].size)
      return kFields[i].name;
  }
  return "(a reserved slot)";
}

static void printBytes(const char* label, const unsigned char* bytes, size_t count) {
  size_t i;
  fprintf(stderr, "    %-9s", label);
  for (i = 0; i < count; ++i) fprintf(stderr, " %02X", bytes[i]);
  fprintf(stderr, "\n");
}

/* Reports each field where the records differ; 1 when they are identical. */
static int compareRecords(const char* path, const unsigned char* expected,
                          const unsigned char* actual) {
  size_t offset = 0;
  int same = 1;
  while (offset < (size_t)RECORD_SIZE) {
    const char* field;
    size_t start, end;
    if (expected[offset] == actual[offset]) {
      ++offset;
      continue;
    }
    field = fieldAt(offset);
    start = offset;
    end = offset;
    /* The rest of the same field is reported with it. */
    while (end < (size_t)RECORD_SIZE && fieldAt(end) == field) ++end;
    if (end - start > 32) end = start + 32;
    if (same) fprintf(stderr, "record_dump: %s: records differ\n", path);
    fprintf(stderr, "  %s, from record offset %lu:\n", field, (unsigned long)start);
    printBytes("reference", expected + start, end - start);
    printBytes("this one", actual + start, end - start);
    same = 0;
    offset = end;
    while (offset < (size_t)RECORD_SIZE && fieldAt(offset) == field) ++offset;
  }
  return same;
}

static int usage(const char* program) {
  fprintf(stderr, "usage: %s -o OUT CERT...\n       %s -c REFERENCE CERT...\n", program,
          program);
  return 2;
}

int main(int argc, char** argv) {
  PathList list = {NULL, 0, 0};
  CertInfoRecord record;
  const char* mode;
  const char* target;
  unsigned char* reference = NULL;
  long referenceSize = 0;
  FILE* out = NULL;
  size_t i;
  int failures = 0;

  if (argc < 4 || (strcmp(argv[1], "-o") != 0 && strcmp(argv[1], "-c") != 0))
    return usage(argv[0]);
  mode = argv[1];
  target = argv[2];
  for (i = 3; i < (size_t)argc; ++i) {
    if (!addArgument(&list, argv[i])) return 1;
  }

  if (mode[1] == 'o') {
    if (strcmp(target, "-") == 0) {
#if defined(_WIN32)
      _setmode(_fileno(stdout), _O_BINARY);
#endif
      out = stdout;
    } else {
      out = fopen(target, "wb");
    }
    if (!out) {
      fprintf(stderr, "record_dump: %s: cannot write\n", target);
      return 1;
    }
  } else {
    reference = readFile(target, &referenceSize);
    if (!reference) {
      fprintf(stderr, "record_dump: %s: cannot read the reference\n", target);
      return 1;
    }
    if (referenceSize != (long)list.count * RECORD_SIZE) {
      fprintf(stderr, "record_dump: %s holds %ld bytes, expected %lu records of %ld bytes\n",
              target, referenceSize, (unsigned long)list.count, RECORD_SIZE);
      return 1;
    }
  }

  for (i = 0; i < list.count; ++i) {
    const int made = summarise(list.paths[i], &record);
    if (!made) ++failures;
    if (out) {
      if (fwrite(&record, sizeof record, 1, out) != 1) {
        fprintf(stderr, "record_dump: %s: write failed\n", target);
        return 1;
      }
    } else if (made &&
               !compareRecords(list.paths[i], reference + (long)i * RECORD_SIZE,
                               (const unsigned char*)&record)) {
      ++failures;
    }
  }
  if (out && out != stdout && fclose(out) != 0) {
    fprintf(stderr, "record_dump: %s: write failed\n", target);
    return 1;
  }
  if (!out) {
    printf("%lu records compared, %d differ or failed\n", (unsigned long)list.count, failures);
  }
  for (i = 0; i < list.count; ++i) free(list.paths[i]);
  free(list.paths);
  free(reference);
  return failures == 0 ? 0 : 1;
}
