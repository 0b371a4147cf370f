# Writes the site's service worker with the build's id: a digest of every other file of the
# site, so that a new build of any of them is a new version of the site for returning users.
# cmake -DSITE=<site folder> -DWORKER=<sw.js template> -P build_id.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
foreach(name ${files})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
string(SHA256 build_id "${digests}")
string(SUBSTRING ${build_id} 0 16 build_id)
file(READ ${WORKER} worker)
string(REPLACE "@LAPVAULT_BUILD_ID@" ${build_id} worker "${worker}")
file(WRITE ${SITE}/sw.js.new "${worker}")
file(RENAME ${SITE}/sw.js.new ${SITE}/sw.js)
