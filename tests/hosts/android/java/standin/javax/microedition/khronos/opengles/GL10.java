package javax.microedition.khronos.opengles;

/** Stand-in of the GL interface handed to the renderer (the library calls GL itself). */
public interface GL10 {}
