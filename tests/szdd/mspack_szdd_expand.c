/* Test peer: expands an SZDD file with libmspack's decompressor.
   mspack_szdd_expand SOURCE DESTINATION; exit status 0 on success, 1 on a libmspack error. */
#include <mspack.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: mspack_szdd_expand SOURCE DESTINATION\n", stderr);
    return 2;
  }
  struct msszdd_decompressor* d = mspack_create_szdd_decompressor(NULL);
  if (!d) return 3;
  int err = d->decompress(d, argv[1], argv[2]);
  mspack_destroy_szdd_decompressor(d);
  if (err != MSPACK_ERR_OK) {
    fprintf(stderr, "libmspack error %d\n", err);
    return 1;
  }
  return 0;
}
