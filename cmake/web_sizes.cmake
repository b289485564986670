# Writes SITE/sizes.json: the byte size of each file the page downloads, for its loading bar (a server that
# compresses them does not send their full size).
set(json "{")
set(sep "")
foreach(name quillane.js quillane.wasm quillane.data)
  file(SIZE "${SITE}/${name}" bytes)
  string(APPEND json "${sep}\"${name}\": ${bytes}")
  set(sep ", ")
endforeach()
file(WRITE "${SITE}/sizes.json" "${json}}\n")
