// The services of tvsim, one line each: short name, published name, factory
// (in services/Factories.cpp). Published in this order.
TVSIM_SERVICE(TvManager, "tarvo.TvManager", makeTvService)
TVSIM_SERVICE(PipManager, "tarvo.pipmanager", makePipService)
TVSIM_SERVICE(ScanManagerImpl, "tarvo.ScanManagerImpl", makeScanService)
TVSIM_SERVICE(PlayerImpl, "tarvo.PlayerImpl", makePlayerService)
TVSIM_SERVICE(ChannelManager, "tarvo.channelManager", makeChannelService)
TVSIM_SERVICE(TimerManager, "tarvo.TimerManager", makeTimerService)
TVSIM_SERVICE(PictureManager, "tarvo.PictureManager", makePictureService)
TVSIM_SERVICE(DatabaseManager, "tarvo.databasemanager", makeDatabaseService)
TVSIM_SERVICE(AudioManager, "tarvo.AudioManager", makeAudioService)
TVSIM_SERVICE(ParentalcontrolManager, "tarvo.parentalcontrolmanager", makeParentalcontrolService)
TVSIM_SERVICE(SubtitleManager, "tarvo.subtitlemanager", makeSubtitleService)
