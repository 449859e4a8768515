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
    -Wold-style-cast
    -Wnon-virtual-dtor      # a class with virtual functions deleted through its base
    -Woverloaded-virtual    # an overload that hides a base class's virtual function
    -Wnull-dereference      # paths the optimizer proves to dereference null
    -Wdouble-promotion      # float silently widened: the ratio is a float on purpose
    -Wformat=2)             # printf-style formats, including non-literal ones
# GCC's alone; clang (the fuzz build) does not know them.
set(_gcc_warnings
    -Wduplicated-cond       # if / else if testing the same condition
    -Wduplicated-branches   # if / else with the same body
    -Wlogical-op            # && and || that are always true or false
    -Wuseless-cast)         # a cast to the type the value already has
target_compile_options(veltrane_options INTERFACE "$<$<CXX_COMPILER_ID:GNU>:${_gcc_warnings}>")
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

if(CMAKE_CXX_CLANG_TIDY)
    # clang-tidy checks every file that our targets compile, the code that moc
    # writes into the build tree too; that code is Qt's, so the build tree
    # gets a configuration of its own that checks next to nothing.
    file(WRITE ${PROJECT_BINARY_DIR}/.clang-tidy
        "# Generated code in the build tree: not ours to check.\nChecks: '-*,bugprone-infinite-loop'\n")
endif()
