# quendle_layer(NAME DIRS dir... LINKS lib...)
# A layer is every .cpp under its folders; the include root is src/, so code reads
# #include "platform/Runtime.h" or #include "zarn2D/ZarnStage.h".
function(quendle_layer name)
  cmake_parse_arguments(L "" "" "DIRS;LINKS" ${ARGN})
  set(sources "")
  foreach(dir ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${L_LINKS})
    target_compile_definitions(${name} PUBLIC QUENDLE_DATA_DIR="${QUENDLE_DATA_DIR}")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${L_LINKS})
    target_compile_definitions(${name} INTERFACE QUENDLE_DATA_DIR="${QUENDLE_DATA_DIR}")
  endif()
endfunction()

# quendle_tests(NAME [NO_DATA] [LABEL label] DIRS dir... LINKS lib...): one GoogleTest executable per layer.
# NO_DATA: the tests read no generated data, so building them does not build it. LABEL: the ctest
# label of every test, to run them apart (ctest -L).
function(quendle_tests name)
  cmake_parse_arguments(T "NO_DATA" "LABEL" "DIRS;LINKS" ${ARGN})
  set(sources "")
  foreach(dir ${T_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE
    QUENDLE_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    QUENDLE_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  if(NOT T_NO_DATA)
    add_dependencies(${name} game_data)
  endif()
  # Tests run headless. gtest_discover_tests keeps only the first entry of an ENVIRONMENT
  # list, so the variables are set by running each test through `cmake -E env`.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;QUENDLE_HEADLESS=1")
  if(T_LABEL)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${T_LABEL})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(quendle_add_subfolders)
  file(GLOB dirs LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(dir ${dirs})
    if(IS_DIRECTORY "${dir}" AND EXISTS "${dir}/CMakeLists.txt")
      add_subdirectory("${dir}")
    endif()
  endforeach()
endfunction()

# quendle_copy_data(TARGET name DEST folder FILES file...): copies source files as they stand into
# the data folder the game loads from, as a target that game_data waits for.
function(quendle_copy_data)
  cmake_parse_arguments(C "" "TARGET;DEST" "FILES" ${ARGN})
  file(MAKE_DIRECTORY "${C_DEST}")
  set(copies "")
  foreach(source ${C_FILES})
    get_filename_component(name "${source}" NAME)
    add_custom_command(OUTPUT "${C_DEST}/${name}"
      COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${C_DEST}/${name}"
      DEPENDS "${source}" VERBATIM)
    list(APPEND copies "${C_DEST}/${name}")
  endforeach()
  add_custom_target(${C_TARGET} DEPENDS ${copies})
  add_dependencies(game_data ${C_TARGET})
endfunction()
