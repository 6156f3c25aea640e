# Writes the demo film's registry file: its key is the film's FilmKey, the file's name followed by
# its size, so it can only be written once the film exists.
# cmake -DFILM=<AVSEQ01.DAT> -DTEMPLATE=<demo.reg.in> -DOUT=<demo.reg> -P write_reg.cmake
file(SIZE "${FILM}" size)
get_filename_component(name "${FILM}" NAME)
set(FILM_KEY "${name}${size}")
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
