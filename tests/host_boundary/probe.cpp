// A translation unit of a host: compiled as tallowmere_host() sets a host up, with every library
// of the hosts linked, it includes the one header that its probe names (tests/host_boundary).
#include TALLOWMERE_PROBED_HEADER
