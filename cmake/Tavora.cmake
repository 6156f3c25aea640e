# Helpers that keep every folder's CMakeLists.txt a few lines long.

# Adds every direct subfolder of the current source folder that has a CMakeLists.txt.
function(tavora_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tavora_library(NAME <target> [DEPS <targets>...])
# One static library from the .cpp/.h files of the current folder; headers are included as
# "folder/Header.h" from src/. DEPS names every library whose headers the folder includes itself,
# not only through another's.
function(tavora_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  set_target_properties(${ARG_NAME} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# tavora_program(NAME <executable> SOURCES <files>... DEPS <targets>...)
# An executable of the program folder; it finds libDidiza32.so beside itself. It exports no
# symbols: media/MpvLibrary.cpp defines libmpv's function names to forward them to the libmpv it
# loads, and exported, those definitions would come first for every library loaded after the
# program (libmpv itself, libDidiza32.so, which links libmpv for its sounds), whose calls would
# then go through the forwarding and wait for the load.
function(tavora_program)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS})
  set_target_properties(${ARG_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TAVORA_PROGRAM_DIR}
    BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN"
    ENABLE_EXPORTS OFF)
endfunction()

# tavora_tool(NAME <executable> SOURCES <files>... DEPS <targets>...)
function(tavora_tool)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAVORA_TOOLS_DIR})
endfunction()

# Environment every test runs in: no display needed, and a registry of its own so that a test
# never touches the user's settings.
function(tavora_test_environment test_name)
  set_property(TEST ${test_name} APPEND PROPERTY ENVIRONMENT
    QT_QPA_PLATFORM=offscreen
    TAVORA_REGISTRY=${CMAKE_BINARY_DIR}/test-registry/${test_name}.db
    TAVORA_PROGRAM_DIR=${TAVORA_PROGRAM_DIR}
    TAVORA_TOOLS_DIR=${TAVORA_TOOLS_DIR}
    TAVORA_FIXTURES_DIR=${CMAKE_SOURCE_DIR}/tests/fixtures
    TAVORA_AUDIO=null)
endfunction()

# tavora_gtest(NAME <executable> SOURCES <files>... DEPS <targets>... [LABELS <labels>...])
# A GoogleTest executable, one ctest case: its tests run one after another in one process, as they
# are written to (they share the executable's registry file and fixtures).
function(tavora_gtest)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} tavora_test_support
    GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${ARG_NAME} PROPERTIES BUILD_RPATH "${TAVORA_PROGRAM_DIR}")
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  tavora_test_environment(${ARG_NAME})
  if(ARG_LABELS)
    set_property(TEST ${ARG_NAME} PROPERTY LABELS ${ARG_LABELS})
  endif()
endfunction()

# tavora_qtest(NAME <executable> SOURCES <files>... DEPS <targets>...)
# A Qt Test executable for widgets, run offscreen.
function(tavora_qtest)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} tavora_test_support Qt6::Test)
  set_target_properties(${ARG_NAME} PROPERTIES BUILD_RPATH "${TAVORA_PROGRAM_DIR}")
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  tavora_test_environment(${ARG_NAME})
  set_property(TEST ${ARG_NAME} PROPERTY LABELS gui)
endfunction()
