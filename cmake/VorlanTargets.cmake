# Helpers that give every library, test folder and benchmark the same shape.

# One precompiled header for every target (REUSE_FROM): a header per target would
# cost far more than it saves.
function(vorlan_use_pch target)
  if(NOT target STREQUAL "vorlan_pch")
    target_precompile_headers(${target} REUSE_FROM vorlan_pch)
  endif()
endfunction()

# vorlan_add_library(<folder> [SUBDIRS dirs...] [DEPS targets...])
# Builds src/<folder>/*.cpp (and <folder>/<subdir>/*.cpp for each SUBDIRS entry) into
# vorlan_<folder>, namespace <folder>::. Widget subfolders (ui/) are targets of their own.
function(vorlan_add_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS" ${ARGN})
  set(source_globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(header_globs "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(sub ${ARG_SUBDIRS})
    list(APPEND source_globs "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
    list(APPEND header_globs "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${source_globs})
  file(GLOB headers CONFIGURE_DEPENDS ${header_globs})
  set(target vorlan_${folder})
  if(NOT sources)
    # A folder whose first unit has not landed yet still gives a linkable library.
    set(anchor "${CMAKE_CURRENT_BINARY_DIR}/${target}_anchor.cpp")
    file(WRITE "${anchor}" "// empty library anchor\n")
    set(sources "${anchor}")
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  vorlan_use_pch(${target})
endfunction()

# vorlan_add_test_folder(<folder> [WIDGETS] [LIBS targets...])
# One GoogleTest executable per folder: tests/<folder>/*.cpp plus the shared test main.
function(vorlan_add_test_folder folder)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(target test_${folder})
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  if(ARG_WIDGETS)
    # Widget tests need a QApplication: the widgets flavour of the test main.
    target_link_libraries(${target} PRIVATE vorlan_testsupport_ui ${ARG_LIBS})
  else()
    target_link_libraries(${target} PRIVATE vorlan_testsupport ${ARG_LIBS})
  endif()
  vorlan_use_pch(${target})
  # At -O3 the optimiser took about 40 % of a test batch's compile time. The code under test
  # keeps the build's level; the tests' own code is built for a quick compile (release builds
  # only: debug and sanitizer builds choose their own level).
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:${VORLAN_TEST_OPT_FLAG}>)
  if(VORLAN_UNITY)
    # Test files share most of their headers: larger batches parse them fewer times.
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${VORLAN_TEST_UNITY_BATCH})
  endif()
  set(zygote_fixture)
  if(VORLAN_TEST_ZYGOTE AND TARGET vorlan_test_launch)
    # ctest starts each test through test_launch, which has it forked from the program kept
    # loaded by this fixture (tests/common/test_zygote.h) instead of loading it again.
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "$<TARGET_FILE:vorlan_test_launch>")
    add_dependencies(${target} vorlan_test_launch)
    set(zygote_script "${PROJECT_SOURCE_DIR}/tests/tools/test_zygote.sh")
    add_test(NAME ${target}_zygote_start COMMAND sh "${zygote_script}" start "$<TARGET_FILE:${target}>")
    add_test(NAME ${target}_zygote_stop COMMAND sh "${zygote_script}" stop "$<TARGET_FILE:${target}>")
    set_tests_properties(${target}_zygote_start PROPERTIES FIXTURES_SETUP ${target}_zygote
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    set_tests_properties(${target}_zygote_stop PROPERTIES FIXTURES_CLEANUP ${target}_zygote)
    set(zygote_fixture FIXTURES_REQUIRED ${target}_zygote)
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    # One variable only: the discovery step splits a list, and every entry after the first
    # would be read as the name of another property and lost. The tests find their data
    # from the working folder and their own executable from /proc/self/exe.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${zygote_fixture}
    # The gtest names as they are: the "pretty" form of a named parameterised test carries
    # its parameter's bytes (addresses that change with every build), so ctest could keep
    # no run times for it and could not schedule the slow ones first.
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60)
endfunction()

# vorlan_add_bench(<name> SOURCES ... LIBS ...)
function(vorlan_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  vorlan_use_pch(${name})
  # A benchmark is one or two sources: a batch saves nothing there.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
endfunction()
