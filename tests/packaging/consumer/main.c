/* Reads one DER certificate and prints its subject's common name and the
 * number of its extensions, through the installed velt.h only. */
#include <stdio.h>
#include <stdlib.h>

#include <velt.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: consumer CERT.der\n");
    return 2;
  }
  FILE* f = fopen(argv[1], "rb");
  if (!f) return 2;
  static unsigned char data[1 << 16];
  int32_t length = (int32_t)fread(data, 1, sizeof data, f);
  fclose(f);
  CertInfoRecord* record = (CertInfoRecord*)calloc(1, sizeof *record);
  int32_t rc = VELT_GetCertInfo(data, length, record);
  if (rc != 0) {
    fprintf(stderr, "VELT_GetCertInfo: %d\n", rc);
    return 1;
  }
  int32_t count = 0;
  CertExtHandle* handle = NULL;
  rc = VELT_GetCertExtInit(data, length, &count, &handle);
  if (rc != 0) return 1;
  VELT_GetCertExtFinal(handle);
  printf("subject CN=%s extensions=%d\n", record->subject.commonName, count);
  free(record);
  return 0;
}
