# Blur.mfx's export table and imports, checked natively with objdump.
if(TARGET Blur)
  find_program(MFX_PYTHON NAMES python3 REQUIRED)
  add_test(NAME native_blur_exports_and_imports
           COMMAND ${MFX_PYTHON} "${CMAKE_CURRENT_LIST_DIR}/check_blur_library.py" "$<TARGET_FILE:Blur>"
                   --objdump "${CMAKE_OBJDUMP}" --def "${MFX_SOURCE_DIR}/blur/Blur.def"
                   --mmfs2-def "${MMFS2_DEF}")
endif()
