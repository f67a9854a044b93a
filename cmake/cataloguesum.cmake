# cmake -DCATALOGUE=<file.qm> -P cataloguesum.cmake
# Writes <file.qm>.sum, "<size> <SHA-256>", which the program holds the
# catalogue to before it loads it.
file(SIZE ${CATALOGUE} size)
file(SHA256 ${CATALOGUE} digest)
file(WRITE ${CATALOGUE}.sum "${size} ${digest}\n")
