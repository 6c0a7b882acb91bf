# Included after every folder is added.
# A unity build compiles a library's files sixteen to a translation unit, so the headers they share
# are parsed once per batch: a clean build (CI, ./run.sh on a fresh machine) is faster, while an
# edit recompiles its whole batch. So it is off for a developer's build folder and on for the
# scripts' clean builds.
option(KAVLO_UNITY "Build the libraries as unity builds" OFF)
if(NOT KAVLO_UNITY)
  return()
endif()
# The data file's reader and writer are the hot path of every load and save. Batched with fifteen
# other files, the compiler's inlining budget for the unit runs out and a load took 40 % longer,
# so that file is compiled on its own.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/Model/ZRJsonMapping.cpp
  TARGET_DIRECTORY kavlo_core PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
foreach(library kavlo_core kavlo_imaging kavlo_reports kavlo_sync kavlo_desktop kavlo_gui)
  if(TARGET ${library})
    get_target_property(type ${library} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      set_target_properties(${library} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
      # g++ warns when a class of a header holds a type of the file's anonymous namespace; in a
      # unity batch every source file is included like a header, so the warning says nothing.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${library} PRIVATE -Wno-subobject-linkage)
      endif()
    endif()
  endif()
endforeach()
