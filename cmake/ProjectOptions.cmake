# Compiler settings for our own targets only: each of them links
# veltrane_options, so third-party code never sees these flags.
add_library(veltrane_options INTERFACE)

target_compile_options(veltrane_options INTERFACE
    -Wall
    -Wextra
    -Wpedantic
    -Wshadow            # a local hiding a member or another local
    -Wconversion        # silent narrowing, above all double to float
    -Wsign-conversion   # size_t positions mixed with signed ints
    -Wold-style-cast)
if(VELTRANE_WARNINGS_AS_ERRORS)
    target_compile_options(veltrane_options INTERFACE -Werror)
endif()

if(VELTRANE_SANITIZE)
    set(_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    target_compile_options(veltrane_options INTERFACE ${_sanitizers})
    target_link_options(veltrane_options INTERFACE ${_sanitizers})
endif()

if(VELTRANE_FUZZ)
    # Coverage for libFuzzer in everything we build; the fuzz target itself
    # links the fuzzer's main.
    set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
    target_compile_options(veltrane_options INTERFACE ${_fuzz})
    target_link_options(veltrane_options INTERFACE -fsanitize=address,undefined)
endif()
