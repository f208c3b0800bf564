# cmake -DEXE=<quarrion-batch> -DOUT=<file> -P QuarrionBatchMan.cmake: the man page from --man.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${EXE} --man OUTPUT_FILE ${OUT}.tmp RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${EXE} --man failed: ${rc}")
endif()
file(RENAME ${OUT}.tmp ${OUT})
