// mspack_expand IN OUT: expands an SZDD file with libmspack, an independent reader for the tests.
#include <mspack.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mspack_expand IN OUT\n");
    return 2;
  }
  msszdd_decompressor* d = mspack_create_szdd_decompressor(nullptr);
  if (!d) return 3;
  int err = d->decompress(d, argv[1], argv[2]);
  mspack_destroy_szdd_decompressor(d);
  if (err != MSPACK_ERR_OK) std::fprintf(stderr, "mspack_expand: error %d\n", err);
  return err == MSPACK_ERR_OK ? 0 : 1;
}
