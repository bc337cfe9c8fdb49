# Build speed: settings that cut the compile and link time of the libraries,
# the program and the test binary without changing the code they produce for
# the program.  Included once at the end of the top-level CMakeLists.txt,
# where it applies tav_speed_up() to every library and executable target
# defined so far in the source tree (a target made later calls it itself);
# tests/CMakeLists.txt includes it too, for tav_test_code().
#
#   tav_speed_up(target)   the program's own code: line tables instead of full
#                          debug information in the sanitizer build, and a
#                          faster linker for executables
#   tav_test_code(target)  test code: compiled without optimization, since
#                          its back end is most of a test file's build time
#                          and the code under test keeps its own flags

if(NOT COMMAND tav_speed_up)
  # A faster linker than the default BFD one, when the system has one.
  find_program(TAV_LLD ld.lld)
  find_program(TAV_GOLD ld.gold)
  if(TAV_LLD)
    set(TAV_FAST_LINKER -fuse-ld=lld)
  elseif(TAV_GOLD)
    set(TAV_FAST_LINKER -fuse-ld=gold)
  else()
    set(TAV_FAST_LINKER "")
  endif()

  function(tav_speed_up target)
    get_target_property(done ${target} TAV_SPED_UP)
    if(done)
      return()
    endif()
    set_property(TARGET ${target} PROPERTY TAV_SPED_UP TRUE)
    get_target_property(type ${target} TYPE)
    if(TAV_SANITIZE AND NOT type STREQUAL "INTERFACE_LIBRARY")
      # The sanitizers' reports name file and line from the line tables;
      # full debug information triples the instrumented build's time.
      target_compile_options(${target} PRIVATE -g1)
    endif()
    if(type STREQUAL "EXECUTABLE" AND TAV_FAST_LINKER)
      target_link_options(${target} PRIVATE ${TAV_FAST_LINKER})
    endif()
  endfunction()

  function(tav_test_code target)
    # Without optimization the floating-point results are the same (no
    # contraction, no fast-math, SSE arithmetic), the build is two to four
    # times quicker, and the sanitizers see every access.
    target_compile_options(${target} PRIVATE -O0)
    if(TAV_SANITIZE)
      target_compile_options(${target} PRIVATE -g1)
    endif()
  endfunction()

  # Every library and executable of a directory and of those below it.
  function(tav_speed_up_directory dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(imported ${target} IMPORTED)
      if(NOT imported AND type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        tav_speed_up(${target})
      endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
      tav_speed_up_directory(${subdir})
    endforeach()
  endfunction()
endif()

if(CMAKE_CURRENT_SOURCE_DIR STREQUAL PROJECT_SOURCE_DIR)
  tav_speed_up_directory(${PROJECT_SOURCE_DIR})
endif()
