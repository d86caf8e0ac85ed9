# Rewrites every tests/golden/X.tokens from nsis-tokens (with the words of X.args when present)
# and removes the X.tokens.new the golden test left behind.
file(GLOB samples "${GOLDEN_DIR}/*.nsi" "${GOLDEN_DIR}/*.nsh")
foreach(sample IN LISTS samples)
  get_filename_component(dir "${sample}" DIRECTORY)
  get_filename_component(base "${sample}" NAME_WLE)
  get_filename_component(name "${sample}" NAME)
  set(args "")
  if(EXISTS "${dir}/${base}.args")
    file(READ "${dir}/${base}.args" args)
    string(STRIP "${args}" args)
    separate_arguments(args UNIX_COMMAND "${args}")
  endif()
  execute_process(COMMAND "${NSIS_TOKENS}" ${args} "${name}"
                  WORKING_DIRECTORY "${dir}"
                  OUTPUT_FILE "${dir}/${base}.tokens"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nsis-tokens failed on ${name}")
  endif()
  file(REMOVE "${dir}/${base}.tokens.new")
  message(STATUS "${base}.tokens")
endforeach()
