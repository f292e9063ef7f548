// The programs that write inputs are built beside the instrumented targets, with the same
// instrumentation, but run outside the fuzzer: their coverage callback counts nothing.
#ifdef TOVREL_FUZZ_AFL
extern "C" [[gnu::no_sanitize_coverage]] void __sanitizer_cov_trace_pc() {}
#endif
