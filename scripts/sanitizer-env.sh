# Options of the sanitizer runtimes, for every program of a sanitizer build (sourced by
# scripts/test-sanitize and scripts/fuzz). halt_on_error and the build's
# -fno-sanitize-recover=all make the first report end the program with a failure.
# There is no suppression list: Qt's own libraries are not instrumented, and the whole
# suite runs without a report from them (leaks included); a report is ours to mend.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
