# The simulated scan and channel services as a library for the tests.
if(NOT TARGET tvsim_scanchannel)
  add_library(tvsim_scanchannel STATIC
    ${PROJECT_SOURCE_DIR}/tvsim/ChannelService.cpp
    ${PROJECT_SOURCE_DIR}/tvsim/ScanService.cpp)
  target_include_directories(tvsim_scanchannel PUBLIC ${PROJECT_SOURCE_DIR}/tvsim)
  target_link_libraries(tvsim_scanchannel PUBLIC scanmanagerimpl channelmanager playerimpl)
  target_compile_options(tvsim_scanchannel PRIVATE ${LUMO_WARNINGS})
endif()
