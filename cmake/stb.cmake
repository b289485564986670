# stb: Debian's libstb-dev carries the implementations of stb_image, stb_image_write and stb_truetype in
# libstb.so. It is looked up once here for every target that uses it.
pkg_check_modules(STB QUIET IMPORTED_TARGET GLOBAL stb)

# Links `target` with Debian's stb library. Where there is none (the browser build), a target that carries its
# own private copy names the define that turns that copy on; a target without one cannot be built.
function(quillane_use_stb target)
  if(STB_FOUND)
    target_link_libraries(${target} PRIVATE PkgConfig::STB)
  elseif(ARGC GREATER 1)
    target_compile_definitions(${target} PRIVATE ${ARGV1})
  else()
    message(FATAL_ERROR "${target} needs stb: install libstb-dev")
  endif()
endfunction()
