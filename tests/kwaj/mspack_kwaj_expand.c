/* Test peer: expands a KWAJ file with libmspack's decompressor and prints what its header holds.
   mspack_kwaj_expand SOURCE DESTINATION; prints "method M length L name N extra E" (N the stored
   name or "-", E the extra text's length); exit status 0 on success, 1 on a libmspack error. */
#include <mspack.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: mspack_kwaj_expand SOURCE DESTINATION\n", stderr);
    return 2;
  }
  struct mskwaj_decompressor* d = mspack_create_kwaj_decompressor(NULL);
  if (!d) return 3;
  struct mskwajd_header* h = d->open(d, argv[1]);
  if (!h) {
    fprintf(stderr, "libmspack error %d\n", d->last_error(d));
    mspack_destroy_kwaj_decompressor(d);
    return 1;
  }
  printf("method %d length %ld name %s extra %d\n", h->comp_type, (long)h->length, h->filename ? h->filename : "-",
         h->extra_length);
  int err = d->extract(d, h, argv[2]);
  d->close(d, h);
  mspack_destroy_kwaj_decompressor(d);
  if (err != MSPACK_ERR_OK) {
    fprintf(stderr, "libmspack error %d\n", err);
    return 1;
  }
  return 0;
}
