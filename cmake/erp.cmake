# Helpers shared by every folder's CMakeLists.txt.
#
# Sources are globbed per folder (CONFIGURE_DEPENDS), so adding a file to a folder needs no
# edit of its CMakeLists.txt. Includes are always written from the repository root:
#   #include "platform/data/query.h"
#
# No include path covers the whole tree: each target publishes its own headers (erp_own_headers),
# so a folder sees only the headers of the targets it links. An include of a folder that is not
# declared with target_link_libraries fails to compile ("No such file or directory").

# Every extension a source or header of the tree may have; tests/architecture reads the same.
set(ERP_SOURCE_PATTERNS *.cpp *.cc *.cxx *.c *.h *.hh *.hpp *.hxx *.inl *.ipp *.tcc *.qrc)
set(ERP_HEADER_REGEX "\\.(h|hh|hpp|hxx|inl|ipp|tcc)$")

# erp_folder_sources(<out> [RECURSE])
# The current folder's sources by every extension above; RECURSE takes its sub-folders too.
function(erp_folder_sources out)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  list(TRANSFORM ERP_SOURCE_PATTERNS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE patterns)
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${patterns})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${patterns})
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# erp_own_headers(<target>)
# Publishes the headers among the target's sources, and only those, under their path from the
# repository root: build/include/<target>/<folder>/<name> links to each. Libraries publish them to
# whoever links them (PUBLIC), executables to themselves.
function(erp_own_headers target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  get_target_property(srcs ${target} SOURCES)
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "${ERP_HEADER_REGEX}")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(RELATIVE_PATH src BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE rel)
    cmake_path(GET rel PARENT_PATH folder)
    file(MAKE_DIRECTORY ${root}/${folder})
    file(CREATE_LINK ${src} ${root}/${rel} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# erp_no_undefined(<target>)
# A shared library links only when every symbol it uses comes from itself or from what it links:
# a dependency left out of target_link_libraries fails here, not when the library is loaded.
# (The sanitizers' run time is left to the executable with clang, so not under them.)
function(erp_no_undefined target)
  if(NOT ERP_SANITIZE)
    target_link_options(${target} PRIVATE "LINKER:-z,defs")
  endif()
endfunction()

# erp_platform_library(<target> [DEPS <libs>...])
# A shared library under build/lib built from every source of the current folder (recursively).
function(erp_platform_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  erp_folder_sources(srcs RECURSE)
  if(NOT srcs)
    return()
  endif()
  add_library(${target} SHARED ${srcs})
  erp_own_headers(${target})
  erp_no_undefined(${target})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# erp_system_library(<target> [DEPS <libs>...])
# The system's own code (datamodule, forms, ...): a static PIC library that libexpedicao.so and
# the tests link. The linker takes from it what they use; the plug-in's entry points are named to
# it (library/CMakeLists.txt). Compiled with hidden visibility: nothing of it is exported from
# the plug-in but its entry points (EXPEDICAO_EXPORT).
function(erp_system_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  erp_folder_sources(srcs RECURSE)
  if(NOT srcs)
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  erp_own_headers(${target})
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
# One GoogleTest executable from the sources of the current folder, registered with CTest and
# run offscreen.
function(erp_gtest target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  erp_folder_sources(srcs)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  erp_own_headers(${target})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} erp_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    ERP_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ERP_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# erp_targets_in(<out> <directory>)
# The targets defined in a directory and in the directories below it.
function(erp_targets_in out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    erp_targets_in(below ${child})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# erp_source_path(<out> <path>)
# The path from the repository root of a file or folder of the sources; unset for one outside
# them or in the build.
function(erp_source_path out path)
  unset(${out} PARENT_SCOPE)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inside)
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
  if(inside AND NOT generated)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE rel)
    set(${out} ${rel} PARENT_SCOPE)
  endif()
endfunction()

# erp_write_target_graph(<file>)
# The declared build graph, for tests/architecture to hold against the layer table. Tab-separated:
#   target  <name>  <folder>  <direct dependencies among the tree's targets, space-separated>
#   source  <name>  <file>    (every source and header the target lists, from the repository root)
#   include <name>  <folder>  (a folder of the sources on its include path, which should be none)
#   external <name> <library> (a library from outside the tree it links directly: PkgConfig::...)
function(erp_write_target_graph file)
  erp_targets_in(targets ${PROJECT_SOURCE_DIR})
  set(text "# The tree's targets, their direct dependencies and their files (written by cmake).\n")
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    cmake_path(RELATIVE_PATH dir BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(libs ${target} LINK_LIBRARIES)
    endif()
    set(deps "")
    set(externals "")
    foreach(lib IN LISTS libs)
      if(lib IN_LIST targets)
        list(APPEND deps ${lib})
      elseif(lib MATCHES "^PkgConfig::")
        string(APPEND externals "external\t${target}\t${lib}\n")
      endif()
    endforeach()
    list(JOIN deps " " deps)
    string(APPEND text "target\t${target}\t${folder}\t${deps}\n${externals}")
    get_target_property(includes ${target} INCLUDE_DIRECTORIES)
    get_target_property(interface ${target} INTERFACE_INCLUDE_DIRECTORIES)
    list(APPEND includes ${interface})
    list(REMOVE_DUPLICATES includes)
    foreach(include IN LISTS includes)
      string(GENEX_STRIP "${include}" include)
      if(include)
        erp_source_path(rel ${include})
        if(DEFINED rel)
          string(APPEND text "include\t${target}\t${rel}\n")
        endif()
      endif()
    endforeach()
    get_target_property(srcs ${target} SOURCES)
    foreach(src IN LISTS srcs)
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir} NORMALIZE)
      erp_source_path(rel ${src})
      if(DEFINED rel)
        string(APPEND text "source\t${target}\t${rel}\n")
      endif()
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()
