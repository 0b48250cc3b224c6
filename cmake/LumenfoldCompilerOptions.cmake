# Tests compare results bit for bit, so the arithmetic must round exactly as
# written in every build type: no contraction into fused multiply-adds, no
# fast-math, and no -march=native.
add_compile_options(-ffp-contract=off -fno-fast-math)

# SLP vectorisation packs a filter's four delay values into one vector store,
# which puts shuffles and a wide store-to-load forward on the sample-to-sample
# dependency chain; scalar code is about a quarter faster per frame.
add_compile_options(-fno-tree-slp-vectorize)

foreach(flag_var CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_RELEASE CMAKE_CXX_FLAGS_RELWITHDEBINFO CMAKE_CXX_FLAGS_DEBUG)
  if(${flag_var} MATCHES "-ffast-math|-Ofast|-march=native")
    message(FATAL_ERROR "${flag_var} asks for inexact arithmetic (${${flag_var}}); results would not be reproducible")
  endif()
endforeach()

# Our own code builds without warnings; third-party sources do not use this.
add_library(lumenfold_warnings INTERFACE)
target_compile_options(lumenfold_warnings INTERFACE -Wall -Wextra -Werror)

# Sanitizer build: cmake -DCMAKE_CXX_COMPILER=clang++ -DLUMENFOLD_SANITIZE=ON
# (AddressSanitizer, LeakSanitizer, UBSan); scripts/sanitize.sh runs it.
option(LUMENFOLD_FUZZ "Build the fuzz targets (clang with libFuzzer; needs LUMENFOLD_SANITIZE)" OFF)
option(LUMENFOLD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(LUMENFOLD_SANITIZE)
  # Any finding stops the program, so a test or fuzz run cannot pass over it.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # Reports need file and line, nothing more; fuller debug information made
  # the build a fifth dearer.
  add_compile_options(-gline-tables-only)
  # The modules link with --no-undefined; the shared runtime is what defines
  # the sanitizer symbols for them, and one runtime serves the host and every
  # module it loads with dlopen.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} --print-runtime-dir
                  OUTPUT_VARIABLE _sanitizer_runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
  add_link_options(-fsanitize=address,undefined -shared-libasan -Wl,-rpath,${_sanitizer_runtime_dir})
endif()
# ThreadSanitizer build: cmake -DCMAKE_CXX_COMPILER=g++ -DLUMENFOLD_TSAN=ON;
# scripts/tsan.sh runs the threaded host tests in it.
option(LUMENFOLD_TSAN "Build with ThreadSanitizer (gcc)" OFF)
if(LUMENFOLD_TSAN)
  if(LUMENFOLD_SANITIZE)
    message(FATAL_ERROR "LUMENFOLD_TSAN and LUMENFOLD_SANITIZE need separate build directories: "
                        "ThreadSanitizer and AddressSanitizer cannot share a process")
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "LUMENFOLD_TSAN needs gcc (-DCMAKE_CXX_COMPILER=g++): clang 14 here will not link "
                        "ThreadSanitizer's runtime into a shared module such as the plug-in")
  endif()
  # Every access in our code, the SDK's and the test hosts' is watched; gcc
  # links the shared runtime into the modules too, so one runtime sees the
  # host and every module it loads with dlopen.
  add_compile_options(-fsanitize=thread)
  add_link_options(-fsanitize=thread)
  # A report names file and line of both accesses: line tables suffice.
  add_compile_options(-g1)
  # Later on the line than the build type's level, so it wins: -O1 keeps the
  # reported stacks close to the source and runs within a few times the
  # release build's pace.
  add_compile_options(-O1)
endif()
if(LUMENFOLD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT LUMENFOLD_SANITIZE)
    message(FATAL_ERROR "LUMENFOLD_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++) and LUMENFOLD_SANITIZE=ON")
  endif()
  # Coverage for libFuzzer in everything the fuzz targets reach, the modules
  # included; the fuzz executables alone link libFuzzer itself.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
