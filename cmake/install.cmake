# The toolkit as a CMake package: `cmake --install` writes the headers (in
# the source layout, under include/), the static libraries and
# BrixToolkitConfig.cmake, so that another project writes
#
#   find_package(BrixToolkit REQUIRED)
#   target_link_libraries(app PRIVATE Brix::toolkit)   # the routines over the real Windows
#   target_link_libraries(app_test PRIVATE Brix::sim)  # over the simulated Windows, with
#                                                      # the substitute client, on any OS
#
# and includes <brix/brix.h>, which includes everything a user needs.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(brix_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/BrixToolkit)

# The one umbrella header, made from the public headers of each folder, so a
# header added to a folder is in it without anyone remembering to add it.
set(brix_umbrella_folders platform aol/core aol/toolkit text desktop files)
set(brix_umbrella_lines "")
foreach(folder ${brix_umbrella_folders})
  file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(SORT headers)
  foreach(header ${headers})
    string(APPEND brix_umbrella_lines "#include \"${header}\"\n")
  endforeach()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/brix.h.in ${CMAKE_BINARY_DIR}/generated/brix/brix.h @ONLY)

# The libraries, each seeing the installed headers from include/.
set(brix_package_libraries
  brix_platform brix_platform_sim brix_desktop brix_files brix_aol_core brix_text brix_aol_toolkit
  brix_substitute)
if(WIN32)
  list(APPEND brix_package_libraries brix_platform_win32)
endif()
foreach(library ${brix_package_libraries})
  target_include_directories(${library} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()

# What a user links: the routines with the real Windows, or with the
# simulated one and the substitute client.
add_library(brix_toolkit_routines INTERFACE)
target_link_libraries(brix_toolkit_routines INTERFACE
  brix_aol_toolkit brix_text brix_aol_core brix_desktop brix_files brix_platform)
add_library(brix_sim INTERFACE)
set_target_properties(brix_sim PROPERTIES EXPORT_NAME sim)
target_link_libraries(brix_sim INTERFACE brix_toolkit_routines brix_platform_sim brix_substitute)
list(APPEND brix_package_libraries brix_toolkit_routines brix_sim)
if(WIN32)
  add_library(brix_toolkit INTERFACE)
  set_target_properties(brix_toolkit PROPERTIES EXPORT_NAME toolkit)
  target_link_libraries(brix_toolkit INTERFACE brix_toolkit_routines brix_platform_win32)
  list(APPEND brix_package_libraries brix_toolkit)
endif()

install(TARGETS ${brix_package_libraries} EXPORT BrixToolkitTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT BrixToolkitTargets NAMESPACE Brix:: DESTINATION ${brix_package_dir})

foreach(folder platform platform/sim platform/win32 aol/core aol/toolkit text desktop files substitute)
  file(GLOB headers ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder})
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/generated/brix/version.h ${CMAKE_BINARY_DIR}/generated/brix/brix.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/brix)

# brixkit.dll for programs in other languages: the DLL, its C header, its
# .def file and an import library.
install(FILES ${CMAKE_SOURCE_DIR}/library/brix/brixkit.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/brix)
# Brix::brixkit_header: the header alone, for a program that loads the DLL
# itself (BrixToolkit_DLL tells where the package's DLL is).
add_library(brix_brixkit_header INTERFACE)
set_target_properties(brix_brixkit_header PROPERTIES EXPORT_NAME brixkit_header)
target_include_directories(brix_brixkit_header INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS brix_brixkit_header EXPORT BrixToolkitTargets)
if(WIN32)
  install(TARGETS brixkit_dll LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_BINARY_DIR}/library/brixkit.def ${CMAKE_BINARY_DIR}/library/libbrixkit.dll.a
          DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/BrixToolkitConfig.cmake.in
  ${CMAKE_BINARY_DIR}/BrixToolkitConfig.cmake INSTALL_DESTINATION ${brix_package_dir}
  PATH_VARS CMAKE_INSTALL_BINDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/BrixToolkitConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/BrixToolkitConfig.cmake
              ${CMAKE_BINARY_DIR}/BrixToolkitConfigVersion.cmake
        DESTINATION ${brix_package_dir})
