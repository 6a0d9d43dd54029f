# One switch puts every target of the build under ASan, UBSan and LeakSanitizer; another under
# ThreadSanitizer. The two cannot share a process, so a build takes one or the other.
if(TALLOWMERE_SANITIZE AND TALLOWMERE_SANITIZE_THREAD)
  message(FATAL_ERROR "TALLOWMERE_SANITIZE and TALLOWMERE_SANITIZE_THREAD cannot be on together: "
                      "AddressSanitizer and ThreadSanitizer exclude each other; use a build directory for each")
endif()
if(TALLOWMERE_SANITIZE)
  set(_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_sanitize_flags})
  add_link_options(${_sanitize_flags})
endif()
if(TALLOWMERE_SANITIZE_THREAD)
  set(_sanitize_flags -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${_sanitize_flags})
  add_link_options(${_sanitize_flags})
endif()
