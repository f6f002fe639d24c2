# Fuzz builds (clang only): every library gets libFuzzer's coverage hooks and both sanitizers; the fuzz
# targets in fuzz/ add libFuzzer's own main.
option(QUENDLE_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)
if(QUENDLE_FUZZ)
  set(_fuzz_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(-fsanitize=fuzzer-no-link ${_fuzz_san})
  add_link_options(${_fuzz_san})
endif()
