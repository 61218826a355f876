# The simulated scan, channel and player services as libraries for the tests.
if(NOT TARGET tvsim_player)
  add_library(tvsim_player STATIC ${PROJECT_SOURCE_DIR}/tvsim/PlayerService.cpp)
  target_include_directories(tvsim_player PUBLIC ${PROJECT_SOURCE_DIR}/tvsim)
  target_link_libraries(tvsim_player PUBLIC playerimpl)
  target_compile_options(tvsim_player PRIVATE ${LUMO_WARNINGS})
endif()
if(NOT TARGET tvsim_scanchannel)
  add_library(tvsim_scanchannel STATIC
    ${PROJECT_SOURCE_DIR}/tvsim/ChannelService.cpp
    ${PROJECT_SOURCE_DIR}/tvsim/ScanService.cpp)
  target_include_directories(tvsim_scanchannel PUBLIC ${PROJECT_SOURCE_DIR}/tvsim)
  target_link_libraries(tvsim_scanchannel PUBLIC scanmanagerimpl channelmanager playerimpl)
  target_compile_options(tvsim_scanchannel PRIVATE ${LUMO_WARNINGS})
endif()
