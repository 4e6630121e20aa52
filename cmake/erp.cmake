# Helpers shared by every folder's CMakeLists.txt.
#
# Sources are globbed per folder (CONFIGURE_DEPENDS), so adding a file to a folder needs no
# edit of its CMakeLists.txt. Includes are always written from the repository root:
#   #include "platform/data/query.h"

# erp_platform_library(<target> [DEPS <libs>...])
# A shared library under build/lib built from every .cpp/.h of the current folder (recursively).
function(erp_platform_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT srcs)
    return()
  endif()
  add_library(${target} SHARED ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# erp_system_library(<target> [DEPS <libs>...])
# The system's own code (datamodule, forms, ...): a static PIC library that libexpedicao.so takes
# whole, and that tests may link directly. Compiled with hidden visibility: nothing of it is
# exported from the plug-in but its entry points (EXPEDICAO_EXPORT).
function(erp_system_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT srcs)
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  erp_hidden_visibility(${target})
endfunction()

# erp_hidden_visibility(<target>)
# Symbols (inline functions and template instances included) stay inside the binary unless their
# declaration is marked for export.
function(erp_hidden_visibility target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# erp_gtest(<target> [DEPS <libs>...])
# One GoogleTest executable from the .cpp files of the current folder, registered with CTest
# and run offscreen.
function(erp_gtest target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} erp_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    ERP_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ERP_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()
