// The services of tvsim, one line each: short name, published name, factory
// (defined in services/<Name>Service.cpp). Published in this order.
TVSIM_SERVICE(TvManager, "tarvo.TvManager", makeTvService)
