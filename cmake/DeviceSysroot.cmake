# Device build: the binder and HIDL runtimes, libutils, liblog, libcutils,
# iniparser and the resource-manager interface library come from a device
# sysroot given in LUMO_DEVICE_SYSROOT (headers under include/ or usr/include/,
# libraries under lib64/, lib/, usr/lib64/ or usr/lib/), in place of platform/
# and Debian's packages. Every header and library the build needs is looked
# for at configure time, and all that are missing are named at once. Each path found is a cache variable (LUMO_DEVICE_*),
# so one can also be given directly on the command line.
if(NOT IS_DIRECTORY "${LUMO_DEVICE_SYSROOT}")
  message(FATAL_ERROR "LUMO_DEVICE_SYSROOT=${LUMO_DEVICE_SYSROOT} is not a directory")
endif()

set(_lumo_missing "")

# The folder holding `header` (a path below an include folder).
function(lumo_device_header var header)
  find_path(${var} ${header} PATHS ${LUMO_DEVICE_SYSROOT} PATH_SUFFIXES include usr/include
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${var})
    set(_lumo_missing "${_lumo_missing}\n  header ${header} (${var})" PARENT_SCOPE)
  endif()
endfunction()

# The library `name` (without lib prefix and suffix). A HIDL interface
# library carries no lib prefix on a device (<package>@<version>.so): its
# bare file name is searched too.
function(lumo_device_library var name)
  find_library(${var} NAMES ${name} ${name}${CMAKE_SHARED_LIBRARY_SUFFIX}
    PATHS ${LUMO_DEVICE_SYSROOT}
    PATH_SUFFIXES lib64 lib usr/lib64 usr/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${var})
    set(_lumo_missing "${_lumo_missing}\n  library ${name} (${var})" PARENT_SCOPE)
  endif()
endfunction()

# What the sysroot must give depends on what is built from it: `tv` is
# lumoautotest and the client libraries (for the TV's ARM Linux userland and
# its ported binder library), `resclaim` is libresclaim (Android, the HIDL
# runtime), `all` is both from one sysroot and toolchain.
set(LUMO_DEVICE_TARGET all CACHE STRING "What the device build makes: all, tv or resclaim")
set_property(CACHE LUMO_DEVICE_TARGET PROPERTY STRINGS all tv resclaim)
if(NOT LUMO_DEVICE_TARGET MATCHES "^(all|tv|resclaim)$")
  message(FATAL_ERROR "LUMO_DEVICE_TARGET=${LUMO_DEVICE_TARGET}: give all, tv or resclaim")
endif()
# Components the top level leaves out for this target.
set(LUMO_DEVICE_LEFT_OUT "")
if(LUMO_DEVICE_TARGET STREQUAL "tv")
  set(LUMO_DEVICE_LEFT_OUT resclaim)
elseif(LUMO_DEVICE_TARGET STREQUAL "resclaim")
  set(LUMO_DEVICE_LEFT_OUT common tvmanager scanmanagerimpl channelmanager databasemanager
    playerimpl picturemanager audiomanager pipmanager timermanager parentalcontrolmanager
    subtitlemanager lumoautotest)
endif()

lumo_device_header(LUMO_DEVICE_UTILS_INCLUDE utils/RefBase.h)
lumo_device_header(LUMO_DEVICE_LOG_INCLUDE log/log.h)
# log/log.h includes it.
lumo_device_header(LUMO_DEVICE_ANDROID_LOG_INCLUDE android/log.h)
lumo_device_library(LUMO_DEVICE_UTILS_LIB utils)
lumo_device_library(LUMO_DEVICE_LOG_LIB log)
lumo_device_library(LUMO_DEVICE_CUTILS_LIB cutils)
if(NOT LUMO_DEVICE_TARGET STREQUAL "resclaim")
  lumo_device_header(LUMO_DEVICE_BINDER_INCLUDE binder/IBinder.h)
  # binder/Parcel.h and binder/IBinder.h include it (libbase).
  lumo_device_header(LUMO_DEVICE_BASE_INCLUDE android-base/unique_fd.h)
  lumo_device_header(LUMO_DEVICE_INIPARSER_INCLUDE iniparser.h)
  lumo_device_library(LUMO_DEVICE_BINDER_LIB binder)
  lumo_device_library(LUMO_DEVICE_INIPARSER_LIB iniparser)
endif()
if(NOT LUMO_DEVICE_TARGET STREQUAL "tv")
  # The HIDL runtime's headers that a generated interface header includes.
  lumo_device_header(LUMO_DEVICE_HIDL_INCLUDE hidl/HidlSupport.h)
  lumo_device_header(LUMO_DEVICE_HIDL_STATUS_INCLUDE hidl/Status.h)
  lumo_device_header(LUMO_DEVICE_HIDL_MQ_INCLUDE hidl/MQDescriptor.h)
  lumo_device_header(LUMO_DEVICE_HIDL_BASE_INCLUDE android/hidl/base/1.0/IBase.h)
  lumo_device_header(LUMO_DEVICE_RESOURCEMANAGER_INCLUDE
    tarvo/hardware/resourcemanager/1.0/IResourceManager.h)
  lumo_device_library(LUMO_DEVICE_HIDL_LIB hidlbase)
  lumo_device_library(LUMO_DEVICE_RESOURCEMANAGER_LIB tarvo.hardware.resourcemanager@1.0)
endif()
if(_lumo_missing)
  message(FATAL_ERROR "LUMO_DEVICE_SYSROOT=${LUMO_DEVICE_SYSROOT} lacks:${_lumo_missing}")
endif()

# Headers that libutils and libcutils include on newer versions, when present.
find_path(LUMO_DEVICE_SYSTEM_INCLUDE system/thread_defs.h PATHS ${LUMO_DEVICE_SYSROOT}
  PATH_SUFFIXES include usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(LUMO_DEVICE_CUTILS_INCLUDE cutils/atomic.h PATHS ${LUMO_DEVICE_SYSROOT}
  PATH_SUFFIXES include usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(Threads REQUIRED)

# The same target names as the host build, so the components do not change.
add_library(android_host INTERFACE)
target_include_directories(android_host SYSTEM INTERFACE ${LUMO_DEVICE_UTILS_INCLUDE}
  ${LUMO_DEVICE_LOG_INCLUDE} ${LUMO_DEVICE_ANDROID_LOG_INCLUDE})
foreach(dir LUMO_DEVICE_CUTILS_INCLUDE LUMO_DEVICE_SYSTEM_INCLUDE)
  if(${dir})
    target_include_directories(android_host SYSTEM INTERFACE ${${dir}})
  endif()
endforeach()
target_link_libraries(android_host INTERFACE ${LUMO_DEVICE_UTILS_LIB} ${LUMO_DEVICE_LOG_LIB}
  ${LUMO_DEVICE_CUTILS_LIB} Threads::Threads)

if(NOT LUMO_DEVICE_TARGET STREQUAL "resclaim")
  add_library(binder INTERFACE)
  target_include_directories(binder SYSTEM INTERFACE ${LUMO_DEVICE_BINDER_INCLUDE}
    ${LUMO_DEVICE_BASE_INCLUDE})
  target_link_libraries(binder INTERFACE ${LUMO_DEVICE_BINDER_LIB} android_host)

  add_library(iniparser_host INTERFACE)
  target_include_directories(iniparser_host SYSTEM INTERFACE ${LUMO_DEVICE_INIPARSER_INCLUDE})
  target_link_libraries(iniparser_host INTERFACE ${LUMO_DEVICE_INIPARSER_LIB})
endif()

if(NOT LUMO_DEVICE_TARGET STREQUAL "tv")
  add_library(hidlbase INTERFACE)
  target_include_directories(hidlbase SYSTEM INTERFACE ${LUMO_DEVICE_HIDL_INCLUDE}
    ${LUMO_DEVICE_HIDL_STATUS_INCLUDE} ${LUMO_DEVICE_HIDL_MQ_INCLUDE}
    ${LUMO_DEVICE_HIDL_BASE_INCLUDE})
  target_link_libraries(hidlbase INTERFACE ${LUMO_DEVICE_HIDL_LIB} android_host)
  # Up to Android 9 the HIDL transport is a library of its own.
  find_library(LUMO_DEVICE_HIDLTRANSPORT_LIB hidltransport PATHS ${LUMO_DEVICE_SYSROOT}
    PATH_SUFFIXES lib64 lib usr/lib64 usr/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(LUMO_DEVICE_HIDLTRANSPORT_LIB)
    target_link_libraries(hidlbase INTERFACE ${LUMO_DEVICE_HIDLTRANSPORT_LIB})
  endif()

  add_library(tarvo_resourcemanager_1_0 INTERFACE)
  target_include_directories(tarvo_resourcemanager_1_0 SYSTEM INTERFACE
    ${LUMO_DEVICE_RESOURCEMANAGER_INCLUDE})
  target_link_libraries(tarvo_resourcemanager_1_0 INTERFACE ${LUMO_DEVICE_RESOURCEMANAGER_LIB}
    hidlbase)
endif()
