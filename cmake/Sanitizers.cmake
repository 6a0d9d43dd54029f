# One switch puts every target of the build under ASan, UBSan and LeakSanitizer.
if(TALLOWMERE_SANITIZE)
  set(_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_sanitize_flags})
  add_link_options(${_sanitize_flags})
endif()
