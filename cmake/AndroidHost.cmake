# Debian's host builds of libutils, liblog and libcutils, and iniparser.
set(ANDROID_HOST_LIBDIR /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android)
find_path(ANDROID_HOST_INCLUDE utils/RefBase.h PATHS /usr/include/android NO_DEFAULT_PATH REQUIRED)
find_library(ANDROID_UTILS_LIB utils PATHS ${ANDROID_HOST_LIBDIR} NO_DEFAULT_PATH REQUIRED)
find_library(ANDROID_LOG_LIB log PATHS ${ANDROID_HOST_LIBDIR} NO_DEFAULT_PATH REQUIRED)
find_library(ANDROID_CUTILS_LIB cutils PATHS ${ANDROID_HOST_LIBDIR} NO_DEFAULT_PATH REQUIRED)

add_library(android_host INTERFACE)
target_include_directories(android_host SYSTEM INTERFACE ${ANDROID_HOST_INCLUDE})
target_link_libraries(android_host INTERFACE ${ANDROID_UTILS_LIB} ${ANDROID_LOG_LIB} ${ANDROID_CUTILS_LIB} pthread)
target_link_options(android_host INTERFACE "-Wl,-rpath,${ANDROID_HOST_LIBDIR}")

find_path(INIPARSER_INCLUDE iniparser.h PATHS /usr/include/iniparser REQUIRED)
find_library(INIPARSER_LIB NAMES iniparser REQUIRED)
add_library(iniparser_host INTERFACE)
target_include_directories(iniparser_host SYSTEM INTERFACE ${INIPARSER_INCLUDE})
target_link_libraries(iniparser_host INTERFACE ${INIPARSER_LIB})

find_package(Threads REQUIRED)
