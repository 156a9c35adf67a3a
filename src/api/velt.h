/*
 * velt: X.509 certificate parsing for applications.
 *
 * The whole interface of the library: eight functions with C linkage and the
 * three records they fill. Every function returns 0 on success or a negative
 * code (see VELT_E_* below). On Windows the library is velt.dll, a 32-bit
 * DLL whose functions use the default C calling convention (cdecl) and are
 * exported by their undecorated names; load it with LoadLibrary and
 * GetProcAddress, or from Python with ctypes.CDLL. On Linux it is libvelt.so.
 *
 * Texts are zero-terminated bytes. Texts taken from certificate strings are
 * the strings' own octets, or, for BMPString and UTF8String values, their
 * conversion to the active ANSI code page (code page 936, GBK, on the systems
 * the library serves; GBK as well on Linux). Integers are 32-bit little-endian.
 */
#ifndef VELT_H
#define VELT_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(VELT_BUILDING_LIBRARY)
#    define VELT_API __declspec(dllexport)
#  elif defined(VELT_STATIC)
#    define VELT_API
#  else
#    define VELT_API __declspec(dllimport)
#  endif
#  define VELT_CALL __cdecl
#else
#  if defined(__GNUC__)
#    define VELT_API __attribute__((visibility("default")))
#  else
#    define VELT_API
#  endif
#  define VELT_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Return codes. */
#define VELT_OK 0
#define VELT_E_EXTENSION_ABSENT (-4004) /* extension absent, undecodable, or index out of range */
#define VELT_E_UNDECODABLE (-4007)      /* the certificate cannot be decoded */
#define VELT_E_NULL_ARGUMENT (-4015)    /* a null handle or required pointer */
#define VELT_E_BUFFER_TOO_SMALL (-4016) /* the caller's buffer (or a record field) is too small */
#define VELT_E_NO_MEMORY (-4018)        /* memory exhausted */

/* One name's attributes: 17 slots of 256 bytes, each a zero-terminated text
 * of at most 255 bytes; an absent attribute leaves its slot all zero. */
typedef struct NameRecord {
  char countryName[256];            /* slot 0, 2.5.4.6 */
  char organizationName[256];       /* slot 1, 2.5.4.10 */
  char organizationalUnitName[256]; /* slot 2, 2.5.4.11 (the first one) */
  char stateOrProvinceName[256];    /* slot 3, 2.5.4.8 */
  char commonName[256];             /* slot 4, 2.5.4.3 */
  char localityName[256];           /* slot 5, 2.5.4.7 */
  char reserved6[256];
  char reserved7[256];
  char givenName[256];              /* slot 8, 2.5.4.42 */
  char reserved9[256];
  char emailAddress[256];           /* slot 10, 1.2.840.113549.1.9.1 */
  char reserved11[256];
  char reserved12[256];
  char reserved13[256];
  char telephoneNumber[256];        /* slot 14, 2.5.4.20 */
  char reserved15[256];
  char aliasedEntryName[256];       /* slot 16, 2.5.4.1 */
} NameRecord; /* 4352 bytes */

/* The one-call summary of a certificate: 10128 bytes. */
typedef struct CertInfoRecord {
  int32_t version;                 /* 0 v1, 1 v2, 2 v3 */
  char serialNumber[64];           /* hex octets separated by one space: "01 A2" */
  int32_t signatureAlgorithmKind;  /* 1 for 1.3.14.3.2.26, 2 for 1.2.840.113549.2.5, else 0 */
  char signatureAlgorithm[128];    /* dashed identifier text if registered: "1-2-840-113549-1-1-5" */
  NameRecord issuer;
  char notBefore[32];              /* local date "YYYY-MM-DD" */
  char notAfter[32];
  NameRecord subject;
  int32_t publicKeyLength;         /* bytes in publicKey */
  unsigned char publicKey[1024];   /* the subjectPublicKey bits after the unused-bits octet */
  int32_t publicKeyAlgorithmKind;  /* 3 for rsaEncryption, else 0 */
  char publicKeyAlgorithm[128];    /* dashed identifier text if registered */
} CertInfoRecord;

/* The basic constraints extension: 5 bytes, packed. */
#pragma pack(push, 1)
typedef struct BasicConstraintsRecord {
  unsigned char cA;   /* 1 when cA is TRUE */
  int32_t pathLength; /* pathLenConstraint, 0 when absent; at offset 1, unaligned */
} BasicConstraintsRecord;
#pragma pack(pop)

/* An opaque handle on a decoded certificate, from VELT_GetCertExtInit to
 * VELT_GetCertExtFinal. One handle is used by one thread at a time. */
typedef struct CertExtHandle CertExtHandle;

/* Summary of the DER certificate in data[0 .. dataLength). Returns 0, -4015
 * (record or data null), -4007 (undecodable; the record is not touched),
 * -4016 (a serial number or public key too big for its field: that field
 * stays zero, the rest is filled) or -4018. */
VELT_API int32_t VELT_CALL VELT_GetCertInfo(const unsigned char* data, int32_t dataLength,
                                            CertInfoRecord* record);

/* Decodes the certificate into a new handle and reports its extension count
 * (count may be null). Returns 0, -4015, -4007 or -4018; on failure neither
 * output is written. */
VELT_API int32_t VELT_CALL VELT_GetCertExtInit(const unsigned char* data, int32_t dataLength,
                                               int32_t* count, CertExtHandle** handle);

/* Extension number index (0 .. count - 1): its dashed identifier (or
 * "unknown" when it does not fit nameSize), criticality (1 or 0) and the
 * length of its DER-encoded OCTET STRING value. name, critical and
 * valueLength may each be null. Returns 0, -4015 or -4004 (bad index). */
VELT_API int32_t VELT_CALL VELT_GetExtAttr(CertExtHandle* handle, int32_t index,
                                           uint32_t nameSize, char* name,
                                           unsigned char* critical, int32_t* valueLength);

/* The DER encoding of extension number index's OCTET STRING value (tag 04,
 * length, contents). Returns 0, -4015, -4004 (bad index) or -4016. */
VELT_API int32_t VELT_CALL VELT_GetExtValue(CertExtHandle* handle, int32_t index,
                                            uint32_t bufferSize, unsigned char* buffer);

/* Releases the handle (null is fine). Always 0. */
VELT_API int32_t VELT_CALL VELT_GetCertExtFinal(CertExtHandle* handle);

/* Key usage bits as an integer: digitalSignature 0x1 ... decipherOnly 0x100.
 * Returns 0, -4015 or -4004. */
VELT_API int32_t VELT_CALL VELT_GetExtKeyUsage(CertExtHandle* handle, int32_t* usage);

/* Key usage data octets (without the unused-bits octet). *bufferLength holds
 * the room in buffer on entry and the size needed on return; a null buffer
 * queries the size. Returns 0, -4015, -4004 or -4016. */
VELT_API int32_t VELT_CALL VELT_GetRawKeyUsage(CertExtHandle* handle, unsigned char* buffer,
                                               int32_t* bufferLength);

/* Basic constraints. Returns 0, -4015 or -4004. */
VELT_API int32_t VELT_CALL VELT_GetExtBasicConstrainits(CertExtHandle* handle,
                                                        BasicConstraintsRecord* constraints);

#ifdef __cplusplus
}
#endif

#endif /* VELT_H */
