// Built only for the headers it precompiles, which every test program reuses;
// linked with the shared test main, it is a test program without tests.
