# Runs one fuzz target from a fresh work folder, so that every run replays the same inputs:
# cmake -DFUZZER=<exe> -DWORK=<dir> -DCORPUS=<dir> -DARTIFACTS=<prefix> -DRUNS=<n> -P RunFuzz.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=16384 -timeout=20 -rss_limit_mb=4096
          -artifact_prefix=${ARTIFACTS} ${WORK} ${CORPUS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input is kept at ${ARTIFACTS}*")
endif()
