# The browser build (emscripten): the header-only libraries come from Debian's own packages on the build
# machine, SDL2, Bullet and SQLite from scripts/web-deps.sh (pkg-config files under QUILLANE_WEB_DEPS).
set(QUILLANE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "The prefix scripts/web-deps.sh built the browser's SDL2, Bullet and SQLite into")
if(NOT EXISTS "${QUILLANE_WEB_DEPS}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "No browser libraries in ${QUILLANE_WEB_DEPS}: run scripts/web-deps.sh first (make web does)")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${QUILLANE_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# pkg-config names libraries by absolute path; the prefix counts as a root so that they are found as named.
list(APPEND CMAKE_FIND_ROOT_PATH "${QUILLANE_WEB_DEPS}")

# The host's header-only libraries, seen through a folder of links: the host's /usr/include as a whole would
# shadow emscripten's own C library headers.
set(_qe_host "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${_qe_host}/GL")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${_qe_host}/${dir}" SYMBOLIC)
endforeach()
# The GL prototypes the renderer names its function pointers by (WebGL2 is the same subset).
file(CREATE_LINK "/usr/include/GL/glcorearb.h" "${_qe_host}/GL/glcorearb.h" SYMBOLIC)

add_library(quillane_host_headers INTERFACE)
target_include_directories(quillane_host_headers SYSTEM INTERFACE "${_qe_host}")
add_library(nlohmann_json::nlohmann_json ALIAS quillane_host_headers)
add_library(glm::glm ALIAS quillane_host_headers)

# The game throws and catches (a broken scene, a store in use): emscripten's exception support is on for
# every file. One thread; WebGL2 through the GLES 3.0 path.
add_compile_options(-fexceptions)
# Its libc++ has coroutines only under their draft name (routine.h), which this clang marks as going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_compile_definitions(QE_GLES)
add_link_options(-fexceptions)
