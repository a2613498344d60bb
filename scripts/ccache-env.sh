# Sourced by the build scripts: compiles through ccache (Debian's, which scripts/setup.sh
# installs) unless a compiler launcher is set already, so a second build of the same sources —
# another clone, a build folder made afresh, CI's next run — takes its objects from the cache.
# Paths under the clone are hashed relative to it, so the cache serves any folder it is in.
# CCACHE_DIR (default ~/.cache/ccache) is what a CI machine keeps between runs.
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
