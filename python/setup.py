"""Builds velt's extension module with CMake from the repository this folder
belongs to: the core library, the exported functions and the bindings, all
linked into velt/_velt.*.so, so the installed package needs no shared library
or environment variable.

Nothing is written into the source tree: setuptools' build folder and egg-info
and CMake's build tree go to a temporary folder that is removed at exit.
VELT_CMAKE_ARGS adds CMake arguments; VELT_BUILD_JOBS sets the parallel jobs.
"""

import atexit
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
REPOSITORY = HERE.parent

scratch = tempfile.mkdtemp(prefix="velt-python-build-")
atexit.register(shutil.rmtree, scratch, ignore_errors=True)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        if not (REPOSITORY / "CMakeLists.txt").is_file() or not (REPOSITORY / "src").is_dir():
            raise RuntimeError(
                "velt's Python package builds from its repository: %s holds no velt sources"
                % REPOSITORY)
        import pybind11

        target = Path(self.get_ext_fullpath(ext.name)).resolve()
        build_dir = Path(scratch) / "cmake"
        jobs = os.environ.get("VELT_BUILD_JOBS") or str(min(os.cpu_count() or 1, 6))
        configure = [
            "cmake", "-S", str(REPOSITORY), "-B", str(build_dir),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DVELT_BUILD_TESTS=OFF", "-DVELT_BUILD_TOOLS=OFF", "-DVELT_BUILD_PYTHON=ON",
            "-DPython3_EXECUTABLE=" + sys.executable,
            "-Dpybind11_DIR=" + pybind11.get_cmake_dir(),
            "-DVELT_PYTHON_PACKAGE_DIR=" + str(target.parent),
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        configure += os.environ.get("VELT_CMAKE_ARGS", "").split()
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build_dir), "--target", "velt_python",
                        "-j", jobs], check=True)
        built = target.parent / target.name
        if not built.is_file():
            raise RuntimeError("CMake did not produce " + str(built))


setup(
    ext_modules=[CMakeExtension("velt._velt")],
    cmdclass={"build_ext": CMakeBuild},
    options={
        "build": {"build_base": os.path.join(scratch, "build")},
        "egg_info": {"egg_base": scratch},
    },
)
